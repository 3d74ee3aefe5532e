// The modal "PRODUCTCODE" dialog: code, description, unit price and the taxable buttons. Its
// OK stores the product while the dialog is still open, so that answering No to the replace
// question leaves the user in the dialog with everything typed.
#pragma once

#include <string>

#include "platform/Host.h"

namespace tw {

// The taxable text of the "Yes" (304) / "No" (305) buttons: "YES" only when "Yes" alone is
// checked.
std::string ReadTaxableText(Controls& controls);

// OK of the product dialog: takes the texts (code 10, description 50, price 10 characters),
// refuses a price that does not read as an amount (the price field selected), asks before
// replacing an existing code, and stores the product. False when nothing was stored: the price
// was refused or the user declined the replacement.
bool StoreEnteredProduct(Host& host, Controls& controls);

class ProductDialog : public Dialog {
public:
    explicit ProductDialog(Host& host) : host_(host) {}

    const DialogTemplate& Template() const override;
    bool OnCommand(int id, Notify notify, Controls& controls) override;

private:
    Host& host_;
};

}  // namespace tw
