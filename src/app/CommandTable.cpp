#include "app/CommandTable.h"

#include <algorithm>
#include <array>

#include "app/InvoiceWindow.h"
#include "resources/CommandIds.h"

namespace tw {

namespace {

// Each row's window method does nothing but call the function named above the row, which
// carries the command out in the file named there.
constexpr std::array<Command, 12> Commands{{
    // "&Start Auto Invoice": RunAutoInvoice, entry/AutoInvoice.cpp
    {CM_AUTO_INVOICE, "CM_AUTO_INVOICE", &InvoiceWindow::AutoInvoice},
    // "S&tart Manual Invoice": RunManualInvoice, entry/ManualInvoice.cpp
    {CM_MANUAL_INVOICE, "CM_MANUAL_INVOICE", &InvoiceWindow::ManualInvoice},
    // "Enter &Invoice Date": RunInvoiceDate, entry/InvoiceDate.cpp
    {CM_INVOICE_DATE, "CM_INVOICE_DATE", &InvoiceWindow::InvoiceDate},
    // "&New Code": RunNewCode, dialogs/NewCode.cpp
    {CM_NEW_CODE, "CM_NEW_CODE", &InvoiceWindow::NewCode},
    // "New &Customer": RunNewCustomer, dialogs/NewCustomer.cpp
    {CM_NEW_CUSTOMER, "CM_NEW_CUSTOMER", &InvoiceWindow::NewCustomer},
    // "&Report": PrintReport, report/Report.cpp
    {CM_REPORT, "CM_REPORT", &InvoiceWindow::Report},
    // "&Delete": RunDelete, dialogs/DeleteDialog.cpp
    {CM_DELETE, "CM_DELETE", &InvoiceWindow::Delete},
    // "&Enter Tax": RunEnterTax, entry/EnterTax.cpp
    {CM_ENTER_TAX, "CM_ENTER_TAX", &InvoiceWindow::EnterTax},
    // "E&xit   Alt-F4": the host's close of the main window, as its close box does
    {CM_EXIT, "CM_EXIT", &InvoiceWindow::Exit},
    // "Print": PrintInvoice, printing/InvoicePrinting.cpp
    {CM_PRINT, "CM_PRINT", &InvoiceWindow::Print},
    // "&Paste": PasteLogo, logo/Logo.cpp
    {CM_PASTE_HEADER, "CM_PASTE_HEADER", &InvoiceWindow::PasteHeader},
    // "About": RunAbout, dialogs/AboutDialog.cpp
    {CM_ABOUT, "CM_ABOUT", &InvoiceWindow::About},
}};

}  // namespace

std::span<const Command> CommandTable() {
    return Commands;
}

const Command* FindCommand(int number) {
    auto found = std::find_if(Commands.begin(), Commands.end(), [number](const Command& command) {
        return command.Number == number;
    });
    return found == Commands.end() ? nullptr : &*found;
}

}  // namespace tw
