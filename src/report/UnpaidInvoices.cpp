/*
 * Prints what each account owes as of a date, with the whole shop's totals at the end.
 * RunUnpaidInvoices asks for the date, takes the accounts' standings from the ledger and starts
 * the print job; DrawUnpaidInvoices passes LayOut to DrawCountingPages, which supplies the page
 * count. LayOut adds up the shop's figures from the same account totals it draws.
 */
#include "report/UnpaidInvoices.h"

#include <string>
#include <vector>

#include "entry/ReceivablesSteps.h"
#include "printing/PrintJob.h"
#include "report/StandingLines.h"

namespace tw {

namespace {

constexpr std::string_view Title = "UNPAID  INVOICES";
constexpr std::string_view Caption = "UNPAID  INVOICES";
constexpr int NextBlockGap = 30;

int LayOut(const std::vector<AccountStanding>& accounts, const CustomersOnFile& customers,
           const std::string& note, ReportPages& pages, int pageCount) {
    PagedLayout layout(pages, pageCount, Title, note);
    StandingTotals shop;
    std::size_t open = 0;
    for (const AccountStanding& account : accounts) {
        const std::string_view company = customers.CompanyOf(account.Account);
        // An account with only a credit has no invoice lines, so its head is kept together with
        // its totals instead of with a first invoice.
        const int depth =
            AccountHeadDepth + (account.OpenInvoices.empty() ? TotalsDepth : ListFontHeight);
        // The head refers to this turn's account and company, so it is good only until the next
        // StartBlock brings its own; the last one, after the loop, has an empty head.
        layout.StartBlock(depth, [&](bool continued) {
            layout.DrawAccountHead(account.Account, company, continued, OpenInvoiceColumns());
        });
        for (const InvoiceStanding& invoice : account.OpenInvoices) {
            layout.PlaceLine(ListFontHeight);
            DrawOpenInvoice(layout, invoice);
        }
        const StandingTotals totals = TotalsOf(account);
        DrawTotals(layout, "Account total", totals);
        AddTotals(shop, totals);
        open += account.OpenInvoices.size();
        layout.MoveDown(NextBlockGap);
    }
    // Two accounts with one open invoice between them read "2 accounts, 1 invoice"; an empty list
    // still prints its totals, as "0 accounts, 0 invoices".
    const std::string label = std::to_string(accounts.size()) +
                              (accounts.size() == 1 ? " account, " : " accounts, ") +
                              std::to_string(open) + (open == 1 ? " invoice" : " invoices");
    // The shop's totals are a block of their own, under a rule across the page.
    layout.StartBlock(TotalsDepth, [](bool) {});
    DrawTotals(layout, label, shop, true);
    layout.Finish();
    return layout.PagesStarted();
}

}  // namespace

void DrawUnpaidInvoices(const std::vector<AccountStanding>& accounts,
                        const CustomersOnFile& customers, CalendarDate asOf, ReportPages& pages) {
    const std::string note = "As of " + InvoiceDateText(asOf);
    DrawCountingPages(pages, [&](ReportPages& drawn, int pageCount) {
        return LayOut(accounts, customers, note, drawn, pageCount);
    });
}

void RunUnpaidInvoices(Host& host) {
    std::optional<entry::Books> books = entry::OpenBooks(host, Caption);
    CalendarDate asOf;
    if (!books || !entry::AskDate(host, Caption, "Unpaid Invoices as of:", asOf))
        return;
    const ShopLedger shop = TakeOpenedBooks(host, std::move(*books));
    const std::vector<AccountStanding> accounts = shop.Books.Accounts(asOf);
    const CustomersOnFile customers(host);
    RunPrintJob(host, "Unpaid invoices", [&](Printer& printer) {
        PrinterPages pages(printer);
        DrawUnpaidInvoices(accounts, customers, asOf, pages);
    });
}

}  // namespace tw
