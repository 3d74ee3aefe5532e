// The one-line input dialog: an edit under its label on a recessed panel, OK and Cancel below.
#include "resources/PromptTemplates.h"

#include "resources/ControlIds.h"
#include "resources/ControlRows.h"

namespace tw {

using namespace rows;

const DialogTemplate& PromptTemplate() {
    static const DialogTemplate dialog{
        .Name = PromptTemplateName,
        .WindowText = "",  // the caller's caption is set when it opens
        .Look = DialogLook::Grey,
        .X = 20,
        .Y = 24,
        .Width = 180,
        .Height = 75,
        .FontFace = "Helv",
        .FontPoints = 8,
        .Flags = DialogCaption | DialogSysMenu | DialogModalFrame,
        .Controls =
            {
                Edit(PromptEditId, 10, 20, 160, 12, Border | TabStop | AutoHScroll),
                Static(PromptTextId, "", 10, 8, 160, 10, Group),
                Shade(NoId, ShadeRecessedPanel, 6, 5, 168, 32),
                FaceButton(IdOk, 42, 44, 36, 24, DefaultButton | TabStop),
                FaceButton(IdCancel, 102, 44, 36, 24, TabStop),
            },
    };
    return dialog;
}

}  // namespace tw
