// Menu 1100 of the main window: five pop-ups, in the order and with the texts the user sees.
// Two items show a picture; their texts stay as the names a screen reader reads.
#include "resources/MainMenu.h"

#include <string>
#include <utility>

#include "resources/CommandIds.h"
#include "resources/ExitMenuPicture.h"
#include "resources/PrinterMenuPicture.h"

namespace tw {

namespace {

MenuItem Item(std::string text, int command, XpmPicture picture = nullptr) {
    return {false, std::move(text), command, picture};
}

MenuItem Separator() {
    return {true, "", 0, nullptr};
}

}  // namespace

const MenuTemplate& MainMenuTemplate() {
    static const MenuTemplate menu{
        1100,
        {
            {"&Invoice",
             {
                 Item("&Start Auto Invoice", CM_AUTO_INVOICE),
                 Item("S&tart Manual Invoice", CM_MANUAL_INVOICE),
                 Item("Enter &Invoice Date", CM_INVOICE_DATE),
                 Item("&New Code", CM_NEW_CODE),
                 Item("New &Customer", CM_NEW_CUSTOMER),
                 Item("&Report", CM_REPORT),
                 Item("&Delete", CM_DELETE),
                 Item("&Enter Tax", CM_ENTER_TAX),
                 Separator(),
                 Item("E&xit   Alt-F4", CM_EXIT, ExitMenuPicture()),
             }},
            {"&Print",
             {
                 Item("         ", CM_PRINT_BLANK),
                 Separator(),
                 Item("Print", CM_PRINT, PrinterMenuPicture()),
             }},
            {"&Header", {Item("&Paste\tCtrl+Ins", CM_PASTE_HEADER)}},
            // Its access keys are none of the menu bar's (I, P, H, Y, A).
            {"Pa&yments",
             {
                 Item("&Record Payment", CM_RECORD_PAYMENT),
                 Item("Apply &Credit", CM_APPLY_CREDIT),
                 Item("Re&fund Credit", CM_REFUND_CREDIT),
                 Item("&Void", CM_VOID_RECORD),
                 Item("&Write Off", CM_WRITE_OFF),
                 Separator(),
                 Item("Enter &Terms", CM_ENTER_TERMS),
                 Separator(),
                 Item("&Unpaid Invoices", CM_UNPAID_INVOICES),
                 Item("&Statement", CM_STATEMENT),
             }},
            {"&About", {Item("About", CM_ABOUT)}},
        },
    };
    return menu;
}

}  // namespace tw
