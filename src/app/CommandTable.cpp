#include "app/CommandTable.h"

#include <algorithm>
#include <array>

#include "app/InvoiceWindow.h"
#include "resources/CommandIds.h"

namespace tw {

namespace {

constexpr std::array<Command, 12> Commands{{
    {CM_AUTO_INVOICE, "CM_AUTO_INVOICE", &InvoiceWindow::AutoInvoice},
    {CM_MANUAL_INVOICE, "CM_MANUAL_INVOICE", &InvoiceWindow::ManualInvoice},
    {CM_INVOICE_DATE, "CM_INVOICE_DATE", &InvoiceWindow::InvoiceDate},
    {CM_NEW_CODE, "CM_NEW_CODE", &InvoiceWindow::NewCode},
    {CM_NEW_CUSTOMER, "CM_NEW_CUSTOMER", &InvoiceWindow::NewCustomer},
    {CM_REPORT, "CM_REPORT", &InvoiceWindow::Report},
    {CM_DELETE, "CM_DELETE", &InvoiceWindow::Delete},
    {CM_ENTER_TAX, "CM_ENTER_TAX", &InvoiceWindow::EnterTax},
    {CM_EXIT, "CM_EXIT", &InvoiceWindow::Exit},
    {CM_PRINT, "CM_PRINT", &InvoiceWindow::Print},
    {CM_PASTE_HEADER, "CM_PASTE_HEADER", &InvoiceWindow::PasteHeader},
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
