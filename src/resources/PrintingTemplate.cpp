// PRINT1, the "Printing" status box shown while the copies go to the printer. No buttons:
// it takes no input, and its caption is never seen.
#include "resources/PrintingTemplate.h"

#include "resources/ControlIds.h"
#include "resources/ControlRows.h"
#include "resources/PrinterIconPicture.h"

namespace tw {

using namespace rows;

const DialogTemplate& PrintingTemplate() {
    static const DialogTemplate dialog{
        .Name = PrintingTemplateName,
        .WindowText = "DIALOG_1",
        .Look = DialogLook::Grey,
        .X = 83,
        .Y = 76,
        .Width = 107,
        .Height = 37,
        .FontFace = "Fixedsys",
        .FontPoints = 9,
        .Flags = DialogThinBorder,
        .Controls =
            {
                Shade(101, ShadeRecessedPanel, 3, 4, 100, 26),
                Static(PrintingTextId, "Printing", 42, 12, 33, 10),
                Icon(PrintingIconId, PrinterIconPicture(), 9, 9, 16, 16),
            },
    };
    return dialog;
}

}  // namespace tw
