/*
 * Turns OK in the product dialog into one stored product record. OnCommand hands the open dialog's
 * controls to StoreEnteredProduct, which checks the price, looks up the code, asks if it is taken
 * and then writes; only its success ends the dialog.
 */
#include "dialogs/ProductDialog.h"

#include <string_view>

#include "datafiles/ProductFile.h"
#include "dialogs/ReadRadioRun.h"
#include "dialogs/ReplaceQuestion.h"
#include "model/Amount.h"
#include "resources/ControlIds.h"
#include "resources/ProductCodeTemplate.h"

namespace tw {

namespace {
constexpr int CodeLimit = 10;
constexpr int DescriptionLimit = 50;
constexpr int UnitPriceLimit = 10;

constexpr std::string_view NotAPrice =
    "Unit Price: enter the price as a number, such as 12.50,\rwithout $ or commas.";

// A price that does not read as a number would reach every invoice as 0.00; it is refused
// before anything else is asked, and typing replaces it.
bool PriceReads(Host& host, Controls& controls, const std::string& price) {
    Amount value;
    if (ReadAmount(price, value))
        return true;
    host.MessageBox(Owner::Edit(UnitPriceEditId), NotAPrice, "Data error", MessageIcon::Warning,
                    MessageButtons::Ok);
    controls.SelectAllAndFocus(UnitPriceEditId);
    return false;
}

}  // namespace

std::string ReadTaxableText(Controls& controls) {
    RadioSet checked;
    ReadRadioRun(controls, checked, TaxableYesId, TaxableNoId);
    // Position 0 is the "Yes" button, because the run starts at its id. Both buttons checked give
    // a count of 2 and neither gives 0, and either case reads as "NO".
    return checked.count() == 1 && checked.test(0) ? "YES" : "NO";
}

bool StoreEnteredProduct(Host& host, Controls& controls) {
    const std::string price = controls.GetText(UnitPriceEditId, UnitPriceLimit);
    if (!PriceReads(host, controls, price))
        return false;
    const std::string code = controls.GetText(ProductCodeEditId, CodeLimit);
    // Looked up once and kept, since the same answer decides both whether to ask and whether to
    // replace or append.
    const bool exists = FindProduct(host, code).Found;
    if (exists && !AskReplaceExisting(host, Owner::Dialog(), code))
        return false;
    // The price is stored as the text that was typed; the amount read from it in PriceReads serves
    // only as a check.
    const ProductRecord entered{code, controls.GetText(DescriptionEditId, DescriptionLimit), price,
                                ReadTaxableText(controls)};
    if (exists)
        ReplaceProduct(host, entered);  // one rewrite: the old record is never lost
    else
        AppendProduct(host, entered);
    return true;
}

const DialogTemplate& ProductDialog::Template() const {
    return ProductCodeTemplate();
}

bool ProductDialog::OnCommand(int id, Notify, Controls& controls) {
    if (id != IdOk)
        return false;
    if (StoreEnteredProduct(host_, controls))
        controls.EndDialog(IdOk);
    // OK counts as handled even when nothing was stored, which leaves the dialog open for a
    // correction.
    return true;
}

}  // namespace tw
