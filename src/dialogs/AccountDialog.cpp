/*
 * Clears and limits the five edits when the dialog opens. When it is asked to close, each edit
 * checks its own text first, and the texts are copied only after the last one has passed. A
 * refusal therefore leaves the record exactly as it was.
 */
#include "dialogs/AccountDialog.h"

#include "resources/NewAccountTemplate.h"

namespace tw {

namespace {
constexpr int AccountTextLimit = 50;
}

AccountDialog::AccountDialog(Host& host) : host_(host) {}

const DialogTemplate& AccountDialog::Template() const {
    return NewAccountTemplate();
}

void AccountDialog::OnInit(Controls& controls) {
    // Nothing carries over from an earlier opening.
    for (const CheckedEdit& edit : edits_) {
        controls.SetText(edit.Id, "");
        controls.LimitText(edit.Id, AccountTextLimit);
    }
}

bool AccountDialog::CanClose(Controls& controls) {
    for (const CheckedEdit& edit : edits_) {
        if (!edit.CanClose(host_, controls))
            return false;
    }
    // The loop runs to its end first, so the record never mixes checked and unchecked texts.
    entered_.AccountNumber = controls.GetText(AccountNumberEditId, AccountTextLimit);
    entered_.CompanyName = controls.GetText(CompanyNameEditId, AccountTextLimit);
    entered_.POBox = controls.GetText(POBoxEditId, AccountTextLimit);
    entered_.Address = controls.GetText(AddressEditId, AccountTextLimit);
    entered_.CityStateZip = controls.GetText(CityStateZipEditId, AccountTextLimit);
    return true;
}

}  // namespace tw
