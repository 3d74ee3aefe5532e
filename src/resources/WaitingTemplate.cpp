// WAIT1, the status box of a window that waits for a check or an export to finish reading the
// shop, drawn as the "Printing" box is. No buttons: it takes no input, and its caption is
// never seen.
#include "resources/WaitingTemplate.h"

#include "resources/ControlIds.h"
#include "resources/ControlRows.h"

namespace tw {

using namespace rows;

const DialogTemplate& WaitingTemplate() {
    static const DialogTemplate dialog{
        .Name = WaitingTemplateName,
        .WindowText = "DIALOG_1",
        .Look = DialogLook::Grey,
        .X = 50,
        .Y = 76,
        .Width = 205,
        .Height = 37,
        .FontFace = "Fixedsys",
        .FontPoints = 9,
        .Flags = DialogThinBorder,
        .Controls =
            {
                Shade(601, ShadeRecessedPanel, 3, 4, 198, 26),
                Static(WaitingTextId, "Waiting for a check or an export to end", 10, 12, 185, 10),
            },
    };
    return dialog;
}

}  // namespace tw
