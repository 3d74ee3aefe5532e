// The one-line input dialog: 32517 with the custom controls (the one shown), and 32514 of
// the same shape with standard controls.
#include "resources/PromptTemplates.h"

#include "resources/ControlIds.h"
#include "resources/ControlRows.h"

namespace tw {

using namespace rows;

// Builds the two prompt dialog templates as function-local statics, made on the first call and
// returned by const reference, so callers share one object. Both give the edit and the prompt text
// the same ids and places, so code that looks controls up by id can work with either. They differ
// in buttons, panel, flags and height.
const DialogTemplate& PromptTemplate() {
    // The recessed panel spans 6 to 174 across and 5 to 37 down, so it encloses the text (8 to 18)
    // and the edit (20 to 32). The buttons leave 42 units on either side: 102 + 36 = 138, and 180
    // - 138 = 42.
    static const DialogTemplate dialog{
        .Name = PromptTemplateName,
        .WindowText = "",  // the caller's caption is set when it opens
        .ClassName = "BorDlg",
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
                BwccButton(IdOk, 42, 44, 36, 24, DefaultButton | TabStop),
                BwccButton(IdCancel, 102, 44, 36, 24, TabStop),
            },
    };
    return dialog;
}

const DialogTemplate& PromptStandardTemplate() {
    // The lower buttons, 14 units against 24, allow a height of 64 instead of 75.
    static const DialogTemplate dialog{
        .Name = PromptStandardTemplateName,
        .WindowText = "",
        .ClassName = "",
        .X = 20,
        .Y = 24,
        .Width = 180,
        .Height = 64,
        .FontFace = "Helv",
        .FontPoints = 8,
        .Flags = DialogCaption,
        .Controls =
            {
                Edit(PromptEditId, 10, 20, 160, 12, Border | TabStop | AutoHScroll),
                Static(PromptTextId, "", 10, 8, 160, 10, Group),
                PushButton(IdOk, "OK", 47, 42, 40, 14, DefaultButton | TabStop),
                PushButton(IdCancel, "Cancel", 93, 42, 40, 14, TabStop),
            },
    };
    return dialog;
}

}  // namespace tw
