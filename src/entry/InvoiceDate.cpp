#include "entry/InvoiceDate.h"

#include <string>

#include "entry/EntrySteps.h"

namespace tw {

// The prompt always offers today's date, not the date on the invoice; a Cancel leaves that
// date in place (the page shows it at its next repaint).
void RunInvoiceDate(Host& host, CurrentInvoice& invoice) {
    // What was posted is what was billed: its date is not changed afterwards.
    if (invoice.Posted) {
        host.MessageBox(Owner::MainWindow(),
                        "Invoice " + invoice.InvoiceNumberText +
                            " is posted.\rIts date stays as it was posted.",
                        "Invoice Posted", MessageIcon::Information, MessageButtons::Ok);
        return;
    }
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
