// The ledger's inputs from "win_f6.pas", and the opening record made from them.
#include "datafiles/PostedInvoiceReader.h"
#include "datafiles/PostedInvoiceSums.h"
#include "receivables/Ledger.h"

namespace tw {

std::vector<PostedInvoiceSummary> ReadPostedInvoiceSummaries(Host& host) {
    std::vector<PostedInvoiceSummary> summaries;
    ReadPostedInvoices(host, [&](const PostedInvoice& invoice) {
        summaries.push_back({invoice.InvoiceNumber, invoice.AccountNumber, invoice.InvoiceDate,
                             GrandTotalOf(invoice)});
    });
    return summaries;
}

JournalRecord MakeOpening(const std::vector<PostedInvoiceSummary>& posted, std::string_view choice,
                          CalendarDate today) {
    JournalRecord opening;
    opening.Number = 1;
    opening.Kind = JournalKind::Opening;
    opening.Date = today;
    opening.OpeningChoice = std::string(choice);
    std::optional<CalendarDate> settledTo;
    // The prefix is 11 characters long, so the date text starts at index 11. If `settledTo` stays
    // empty, no invoice is settled unless the choice is exactly "settled".
    if (choice.starts_with("settled-to "))
        settledTo = ReadIsoDate(choice.substr(11));
    for (const PostedInvoiceSummary& invoice : posted) {
        bool settled = choice == "settled";
        if (settledTo) {
            // The last day is included: with "settled-to 2024-03-31" an invoice dated 31 March is
            // settled and one dated 1 April stays open.
            const std::optional<CalendarDate> dated = ReadInvoiceDate(invoice.InvoiceDateText);
            settled = dated && *dated <= *settledTo;
        }
        // Only settled invoices add to the total, but open ones are listed too, with their flag
        // false. Settled 100.00 and open 40.00 give two entries and a total of 100.00.
        if (settled)
            opening.Total += invoice.Total;
        opening.Opening.push_back(
            {invoice.Invoice, invoice.Account, invoice.InvoiceDateText, invoice.Total, settled});
    }
    return opening;
}

}  // namespace tw
