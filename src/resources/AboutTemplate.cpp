// The About box: the product name on a recessed plate, the program icon, a rule and OK.
#include "resources/AboutTemplate.h"

#include "resources/ControlIds.h"
#include "resources/ControlRows.h"
#include "resources/ProgramIconPicture.h"

namespace tw {

using namespace rows;

const DialogTemplate& AboutTemplate() {
    static const DialogTemplate dialog{
        .Name = AboutTemplateName,
        .WindowText = "",
        .Look = DialogLook::Grey,
        .X = 101,
        .Y = 37,
        .Width = 120,
        .Height = 146,
        .FontFace = "",
        .FontPoints = 0,
        .Flags = DialogThinBorder,
        .Controls =
            {
                Static(NoId, "TALLYWICK", 42, 15, 35, 9),
                Shade(NoId, ShadeRecessedPanel, 16, 11, 88, 41),
                Icon(NoId, ProgramIconPicture(), 52, 60, 16, 16),
                Shade(NoId, ShadeGroove, 2, 110, 115, 2),
                FaceButton(IdOk, 43, 120, 33, 18, DefaultButton | TabStop),
            },
    };
    return dialog;
}

}  // namespace tw
