// PRODUCTCODE, the dialog of a new product code: code, description and unit price, the two
// Taxable radio buttons, the name plate, OK and Cancel.
#include "resources/ProductCodeTemplate.h"

#include "resources/ControlIds.h"
#include "resources/ControlRows.h"
#include "resources/ProgramIconPicture.h"

namespace tw {

using namespace rows;

namespace {

// Typing stops at the right edge: no AutoHScroll.
constexpr std::uint32_t ProductEdit = Border | TabStop;

}  // namespace

const DialogTemplate& ProductCodeTemplate() {
    static const DialogTemplate dialog{
        .Name = ProductCodeTemplateName,
        .WindowText = "New Product Code",
        .Look = DialogLook::Grey,
        .X = 36,
        .Y = 47,
        .Width = 235,
        .Height = 118,
        .FontFace = "",
        .FontPoints = 0,
        .Flags = DialogThinBorder,
        .Controls =
            {
                Static(NoId, "   PRODUCT  CODE", 80, 3, 69, 8),
                Shade(308, ShadeRidge, 0, 13, 233, 1),
                Shade(306, ShadeRecessedPanel, 6, 18, 80, 61),
                Static(NoId, "Code Number:", 10, 20, 74, 13, AlignRight),
                Static(NoId, "Product Description:", 14, 35, 70, 15, AlignRight),
                Static(NoId, "Unit Price:", 8, 51, 76, 9, AlignRight),
                Static(NoId, "Taxable ?", 51, 68, 32, 8),
                Edit(ProductCodeEditId, 89, 18, 46, 13, ProductEdit),
                Edit(DescriptionEditId, 89, 34, 134, 13, ProductEdit),
                // The radio buttons' group begins here and ends at the divider below them,
                // so checking one clears the other.
                Edit(UnitPriceEditId, 89, 50, 46, 13, ProductEdit | Group),
                Shade(307, ShadeRecessedPanel, 89, 66, 61, 13),
                RadioButton(TaxableYesId, "Yes", 93, 68, 23, 10, TabStop),
                RadioButton(TaxableNoId, "No", 121, 68, 28, 10, TabStop),
                Shade(308, ShadeRidge, 1, 82, 233, 1, Group),
                Shade(308, ShadeRidge, 1, 85, 233, 1),
                Shade(308, ShadeGroove, 1, 84, 233, 1),
                Shade(309, ShadeRecessedCaptionPanel, 18, 89, 82, 26),
                Icon(NoId, ProgramIconPicture(), 26, 94, 16, 16),
                Static(NoId, "TALLYWICK", 51, 98, 40, 8),
                FaceButton(IdOk, 137, 92, 32, 20, DefaultButton),
                FaceButton(IdCancel, 186, 92, 35, 20, 0),
            },
    };
    return dialog;
}

}  // namespace tw
