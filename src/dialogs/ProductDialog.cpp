/*
 * Handles OK itself: the texts are read, the code is looked up, and the record is replaced or
 * appended before the dialog is told to end. The lookup result decides both whether to ask and
 * which way to store.
 */
#include "dialogs/ProductDialog.h"

#include "datafiles/ProductFile.h"
#include "dialogs/ReadRadioRun.h"
#include "dialogs/ReplaceQuestion.h"
#include "resources/ControlIds.h"
#include "resources/ProductCodeTemplate.h"

namespace tw {

namespace {
constexpr int CodeLimit = 10;
constexpr int DescriptionLimit = 50;
constexpr int UnitPriceLimit = 10;
}  // namespace

std::string ReadTaxableText(Controls& controls) {
    RadioSet checked;
    ReadRadioRun(controls, checked, TaxableYesId, TaxableNoId);
    // Position 0 is the "Yes" button. Neither button checked gives a count of 0 and both give 2,
    // so either case reads as "NO".
    return checked.count() == 1 && checked.test(0) ? "YES" : "NO";
}

bool StoreEnteredProduct(Host& host, Controls& controls) {
    const std::string code = controls.GetText(ProductCodeEditId, CodeLimit);
    ProductRecord existing;
    const bool exists = FindProduct(host, code, existing).Found;
    // Asked before the other fields are read, so a No leaves the file untouched.
    if (exists && !AskReplaceExisting(host, Owner::Dialog(), code))
        return false;
    const ProductRecord entered{code, controls.GetText(DescriptionEditId, DescriptionLimit),
                                controls.GetText(UnitPriceEditId, UnitPriceLimit),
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
    // After a declined replacement the command still counts as handled, but the dialog is not
    // ended.
    if (StoreEnteredProduct(host_, controls))
        controls.EndDialog(IdOk);
    return true;
}

}  // namespace tw
