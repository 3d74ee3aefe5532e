#include "entry/ApplyCredit.h"

#include <string>

#include "entry/ReceivablesSteps.h"

namespace tw {

namespace {

constexpr std::string_view Caption = "APPLY CREDIT";

}  // namespace

// The credit is applied as of today: what it pays counts from now on.
void RunApplyCredit(Host& host, CurrentInvoice& invoice) {
    JournalRecord credit;
    std::optional<entry::Books> books =
        entry::OpenBooksForAccount(host, invoice, Caption, JournalKind::Credit, credit);
    if (!books)
        return;
    const AccountStanding standing = books->Figures.Account(credit.Account, credit.Date);
    if (standing.Credit <= Amount()) {
        entry::Refuse(host, credit.Account + " has no credit to apply.");
        return;
    }
    Amount open;
    for (const InvoiceStanding& invoiceOpen : standing.OpenInvoices) open += invoiceOpen.Open;
    if (open <= Amount()) {
        entry::Refuse(host, credit.Account + " has " + entry::Money(standing.Credit) +
                                " credit and no open invoice to apply it to.");
        return;
    }
    // The whole credit is offered, as a payment's amount is; what stays unapplied stays credit.
    credit.Total = standing.Credit;
    if (!entry::ApplyMoney(host, *books, Caption,
                           credit.Account + " has " + entry::Money(standing.Credit) +
                               " credit and " + entry::Money(open) + " open.",
                           credit)) {
        return;
    }
    const std::int64_t number = entry::RecordInBooks(host, *books, credit);
    entry::Recorded(host, "Credit Applied",
                    "Record " + std::to_string(number) + ": " + entry::Money(credit.Total) +
                        " of " + credit.Account + "'s credit applied.");
}

}  // namespace tw
