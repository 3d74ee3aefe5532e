// NEWACCOUNT, the dialog of a new customer: five labelled edits for the customer's five lines,
// the name plate, OK and Cancel. Only the edits are tab stops.
#include "resources/NewAccountTemplate.h"

#include "resources/ControlIds.h"
#include "resources/ControlRows.h"
#include "resources/ProgramIconPicture.h"

namespace tw {

using namespace rows;

namespace {

// Typing stops at the right edge: no AutoHScroll. The dialog refuses a character outside its
// set on OK, control characters included.
constexpr std::uint32_t CustomerEdit = Border | TabStop | OwnCharacterCheck;

}  // namespace

const DialogTemplate& NewAccountTemplate() {
    static const DialogTemplate dialog{
        .Name = NewAccountTemplateName,
        .WindowText = "Start New Account",
        .Look = DialogLook::Grey,
        .X = 26,
        .Y = 26,
        .Width = 258,
        .Height = 143,
        .FontFace = "",
        .FontPoints = 0,
        .Flags = DialogThinBorder,
        .Controls =
            {
                Static(NoId, "   NEW  ACCOUNT", 97, 4, 64, 8),
                Shade(108, ShadeGroove, 0, 14, 257, 2),
                Shade(106, ShadeRecessedPanel, 20, 18, 78, 82),
                Static(NoId, "Account Number:", 29, 23, 67, 14, AlignRight),
                Static(NoId, "New Company Name:", 22, 38, 74, 13, AlignRight),
                Static(NoId, "PO Box Number:", 28, 55, 68, 9, AlignRight),
                Static(NoId, "Address:", 21, 71, 74, 10, AlignRight),
                Static(NoId, "City, State, Zip:", 28, 86, 67, 10, AlignRight),
                Edit(AccountNumberEditId, 102, 21, 134, 13, CustomerEdit),
                Edit(CompanyNameEditId, 102, 37, 134, 13, CustomerEdit),
                Edit(POBoxEditId, 102, 53, 134, 13, CustomerEdit),
                Edit(AddressEditId, 102, 69, 134, 13, CustomerEdit),
                Edit(CityStateZipEditId, 102, 85, 134, 13, CustomerEdit),
                Shade(107, ShadeRidge, 0, 108, 258, 2),
                Shade(107, ShadeRidge, 0, 111, 258, 2),
                Shade(107, ShadeGroove, 1, 110, 257, 2),
                Shade(109, ShadeRecessedCaptionPanel, 25, 116, 94, 24),
                Icon(NoId, ProgramIconPicture(), 33, 120, 16, 16),
                Static(NoId, "TALLYWICK", 63, 124, 34, 8),
                FaceButton(IdOk, 164, 117, 32, 21, DefaultButton),
                FaceButton(IdCancel, 212, 117, 32, 22, 0),
            },
    };
    return dialog;
}

}  // namespace tw
