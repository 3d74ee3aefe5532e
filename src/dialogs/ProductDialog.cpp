#include "dialogs/ProductDialog.h"

#include "datafiles/ProductFile.h"
#include "dialogs/ReadRadioRun.h"
#include "dialogs/ReplaceQuestion.h"
#include "resources/Resources.h"

namespace tw {

namespace {
constexpr int CodeEdit = 301;
constexpr int DescriptionEdit = 302;
constexpr int UnitPriceEdit = 303;
constexpr int TaxableYes = 304;
constexpr int TaxableNo = 305;

constexpr int CodeLimit = 10;
constexpr int DescriptionLimit = 50;
constexpr int UnitPriceLimit = 10;
}  // namespace

std::string ReadTaxableText(Controls& controls) {
    RadioSet checked;
    ReadRadioRun(controls, checked, TaxableYes, TaxableNo);
    return checked.count() == 1 && checked.test(0) ? "YES" : "NO";
}

bool StoreEnteredProduct(Host& host, Controls& controls) {
    const std::string code = controls.GetText(CodeEdit, CodeLimit);
    ProductRecord existing;
    const bool exists = FindProduct(host, code, existing).Found;
    if (exists && !AskReplaceExisting(host, Owner::Dialog(), code))
        return false;
    const ProductRecord entered{code, controls.GetText(DescriptionEdit, DescriptionLimit),
                                controls.GetText(UnitPriceEdit, UnitPriceLimit),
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
    return true;
}

}  // namespace tw
