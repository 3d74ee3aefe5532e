// DELETE, the dialog that lists account numbers or product codes and deletes the one chosen,
// or empties the invoice database. It has no OK: Cancel closes it.
#include "resources/DeleteTemplate.h"

#include "resources/ControlIds.h"
#include "resources/ControlRows.h"

namespace tw {

using namespace rows;

const DialogTemplate& DeleteTemplate() {
    static const DialogTemplate dialog{
        .Name = DeleteTemplateName,
        .WindowText = "Delete Procedure",
        .Look = DialogLook::Grey,
        .X = 60,
        .Y = 33,
        .Width = 195,
        .Height = 139,
        .FontFace = "",
        .FontPoints = 0,
        .Flags = DialogThinBorder,
        .Controls =
            {
                Shade(154, ShadeRecessedPanel, 9, 12, 99, 112),
                Static(NoId, "  LIST", 45, 16, 23, 8),
                // Kept in file order, and a selection asks at once.
                ListBox(EntryListId, 17, 28, 83, 90, Border | VScroll | NotifySelection),
                Shade(156, ShadeVerticalRidge, 112, 0, 4, 138),
                PushButton(ListAccountsButtonId, "List Accounts", 120, 24, 68, 12, TabStop),
                PushButton(ListCodesButtonId, "List Codes", 120, 49, 68, 12, TabStop),
                PushButton(DeleteInvoicesButtonId, "Delete  Invoices", 120, 74, 68, 12, TabStop),
                FaceButton(IdCancel, 136, 107, 32, 20, DefaultButton),
            },
    };
    return dialog;
}

}  // namespace tw
