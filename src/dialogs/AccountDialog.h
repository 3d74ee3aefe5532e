// The modal "NEWACCOUNT" dialog: five checked edits for the five lines of a customer. It hands
// the texts out once OK has passed every edit; storing them is the caller's business.
#pragma once

#include <array>

#include "dialogs/CheckedEdit.h"
#include "model/CurrentInvoice.h"
#include "platform/Host.h"
#include "resources/ControlIds.h"

namespace tw {

class AccountDialog : public Dialog {
public:
    explicit AccountDialog(Host& host);

    const DialogTemplate& Template() const override;
    void OnInit(Controls& controls) override;
    bool CanClose(Controls& controls) override;

    // What OK copied out of the edits; empty fields until then (Cancel copies nothing).
    const CustomerRecord& Entered() const { return entered_; }

private:
    Host& host_;
    // Asked in this order on OK; the first refusal stops the round.
    std::array<CheckedEdit, 5> edits_{CheckedEdit(AccountNumberEditId),
                                      CheckedEdit(CompanyNameEditId), CheckedEdit(POBoxEditId),
                                      CheckedEdit(AddressEditId), CheckedEdit(CityStateZipEditId)};
    CustomerRecord entered_;
};

}  // namespace tw
