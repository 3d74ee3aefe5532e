/*
 * Ties each command number to a plain function pointer of one common signature, although the
 * functions behind them take different arguments. The Run template makes one adapter per function,
 * chosen while compiling, which passes on what that function accepts and drops the rest. The table
 * is constant, so the span and the pointers handed out stay valid for as long as the program runs.
 */
#include "app/CommandTable.h"

#include <algorithm>
#include <array>
#include <type_traits>

#include "dialogs/AboutDialog.h"
#include "dialogs/DeleteDialog.h"
#include "dialogs/NewCode.h"
#include "dialogs/NewCustomer.h"
#include "entry/ApplyCredit.h"
#include "entry/AutoInvoice.h"
#include "entry/EnterTax.h"
#include "entry/EnterTerms.h"
#include "entry/InvoiceDate.h"
#include "entry/ManualInvoice.h"
#include "entry/RecordPayment.h"
#include "entry/RefundCredit.h"
#include "entry/VoidRecord.h"
#include "entry/WriteOff.h"
#include "printing/InvoicePrinting.h"
#include "report/Report.h"
#include "report/Statement.h"
#include "report/UnpaidInvoices.h"
#include "resources/CommandIds.h"

namespace tw {

namespace {

// Closes the main window, as its close box does.
void CloseMainWindow(Host& host) {
    host.CloseMainWindow();
}

// Runs `Function` with the host and whichever of the invoice and the logo it takes, in that order.
template <auto Function>
void Run(Host& host, CurrentInvoice& invoice, Logo& logo) {
    using Taking = decltype(Function);
    // The widest call is tried first and the host alone is left for last; a function that fits
    // none of the four forms does not compile.
    if constexpr (std::is_invocable_v<Taking, Host&, CurrentInvoice&, Logo&>)
        Function(host, invoice, logo);
    else if constexpr (std::is_invocable_v<Taking, Host&, CurrentInvoice&>)
        Function(host, invoice);
    else if constexpr (std::is_invocable_v<Taking, Host&, Logo&>)
        Function(host, logo);
    else
        Function(host);
}

// The size must follow the rows: one row too many does not compile, but one too few leaves a last
// entry with number 0 and a null Run, which FindCommand(0) would hand out.
constexpr std::array<Command, 20> Commands{{
    {CM_AUTO_INVOICE, Run<RunAutoInvoice>},
    {CM_MANUAL_INVOICE, Run<RunManualInvoice>},
    {CM_INVOICE_DATE, Run<RunInvoiceDate>},
    {CM_NEW_CODE, Run<RunNewCode>},
    {CM_NEW_CUSTOMER, Run<RunNewCustomer>},
    {CM_REPORT, Run<PrintReport>},
    {CM_DELETE, Run<RunDelete>},
    {CM_ENTER_TAX, Run<RunEnterTax>},
    {CM_EXIT, Run<CloseMainWindow>},
    {CM_PRINT, Run<PrintInvoice>},
    {CM_PASTE_HEADER, Run<PasteLogo>},
    {CM_RECORD_PAYMENT, Run<RunRecordPayment>},
    {CM_APPLY_CREDIT, Run<RunApplyCredit>},
    {CM_REFUND_CREDIT, Run<RunRefundCredit>},
    {CM_VOID_RECORD, Run<RunVoidRecord>},
    {CM_WRITE_OFF, Run<RunWriteOff>},
    {CM_ENTER_TERMS, Run<RunEnterTerms>},
    {CM_UNPAID_INVOICES, Run<RunUnpaidInvoices>},
    {CM_STATEMENT, Run<RunStatement>},
    {CM_ABOUT, Run<RunAbout>},
}};

}  // namespace

std::span<const Command> CommandTable() {
    return Commands;
}

const Command* FindCommand(int number) {
    auto found = std::find_if(Commands.begin(), Commands.end(), [number](const Command& command) {
        return command.Number == number;
    });
    // Points into the table itself, so callers must not free it.
    return found == Commands.end() ? nullptr : &*found;
}

}  // namespace tw
