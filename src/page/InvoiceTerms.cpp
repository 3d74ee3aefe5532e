/*
 * Works out an unposted invoice's terms and due date afresh each time its page is drawn with a
 * header.
 */
#include "page/InvoiceTerms.h"

#include "receivables/JournalFile.h"

namespace tw {

CalendarDate DueDateOf(std::string_view invoiceDateText, CalendarDate posted, int days) {
    // With an unreadable date, posted 3 March and 30 days, the result is 2 April.
    return AddDays(ReadInvoiceDate(invoiceDateText).value_or(posted), days);
}

void SetInvoiceTerms(Host& host, CurrentInvoice& invoice) {
    // Cleared before the journal check, so no texts from an earlier drawing survive; DrawHeader
    // skips both lines when TermsText is empty.
    invoice.TermsText.clear();
    invoice.DueDateText.clear();
    if (!JournalExists(host))
        return;
    const int days = ReadPaymentTerms(host).DaysFor(invoice.Customer.AccountNumber);
    invoice.TermsText = TermsText(days);
    invoice.DueDateText = InvoiceDateText(DueDateOf(invoice.InvoiceDateText, host.Today(), days));
}

}  // namespace tw
