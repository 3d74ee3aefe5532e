#include "entry/InvoiceDate.h"

#include "entry/EntrySteps.h"

namespace tw {

// The prompt always offers today's date, not the date on the invoice; a Cancel leaves that
// date in place (the page shows it at its next repaint).
void RunInvoiceDate(Host& host, CurrentInvoice& invoice) {
    CalendarDate today = host.Today();
    UpdateTodayText(invoice, today.Year, today.Month, today.Day);
    invoice.InvoiceDateText = invoice.TodayText;
    if (!entry::Ask(host, "INVOICE  DATE", "Enter Invoice Date:", invoice.InvoiceDateText,
                    entry::LongTextCapacity)) {
        return;
    }
    host.InvalidateMainWindow();
}

}  // namespace tw
