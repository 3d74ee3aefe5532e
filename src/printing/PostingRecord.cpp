/*
 * Ties posting an invoice to the receivables journal: PostingRefusal is asked before the invoice
 * is posted and AppendPostingRecord runs after it, each reading the journal afresh and doing
 * nothing when there is none.
 */
#include "printing/PostingRecord.h"

#include <string_view>

#include "model/CalendarDate.h"
#include "page/InvoiceTerms.h"
#include "receivables/JournalFile.h"
#include "receivables/Ledger.h"

namespace tw {

namespace {

// The journal's own records, for the numbers it holds; the invoice database is not read.
Ledger JournalLedger(Host& host) {
    return Ledger(ReadJournal(host).Records, {}, PaymentTerms{});
}

// The stored grand total ("$ 12.50") read exactly, as every reader of the database reads it.
Amount GrandTotalOf(std::string_view text) {
    // "$ 12.50" becomes "12.50"; text without the prefix is parsed as it stands.
    if (text.starts_with("$ "))
        text.remove_prefix(2);
    return ParseAmount(text);
}

}  // namespace

std::string PostingRefusal(Host& host, const CurrentInvoice& invoice) {
    if (!JournalExists(host) || !JournalLedger(host).Holds(invoice.InvoiceNumberText))
        return {};
    return "Invoice number " + invoice.InvoiceNumberText +
           " is already posted in the receivables journal.\r"
           "Set the next invoice number in \"win_f2.pas\" above every number posted.\r\r"
           "The invoice was not posted.";
}

void AppendPostingRecord(Host& host, const CurrentInvoice& invoice) {
    if (!JournalExists(host))
        return;
    const Ledger journal = JournalLedger(host);
    JournalRecord posting;
    // The journal's reader faults a record whose number is not above the last one it took, so
    // nothing may be appended between the read above and the append below.
    posting.Number = journal.NextNumber();
    posting.Kind = JournalKind::Posting;
    posting.Date = host.Today();
    posting.Account = invoice.Customer.AccountNumber;
    posting.Total = GrandTotalOf(GrandTotalText(invoice.Amounts));
    posting.Invoice = invoice.InvoiceNumberText;
    posting.InvoiceDateText = invoice.InvoiceDateText;
    // Needs the Date and Account set above, so it must stay after them.
    posting.DueDate = DueDateOf(invoice.InvoiceDateText, posting.Date,
                                ReadPaymentTerms(host).DaysFor(posting.Account));
    AppendJournalRecord(host, posting);
}

}  // namespace tw
