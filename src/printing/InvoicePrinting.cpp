#include "printing/InvoicePrinting.h"

#include <string>

#include "datafiles/PostInvoice.h"
#include "datafiles/SettingsFiles.h"
#include "page/InvoicePage.h"
#include "printing/InvoiceArchive.h"
#include "printing/KeptCopyRecovery.h"
#include "printing/PostingRecord.h"
#include "printing/PrintJob.h"

namespace tw {

void PrintInvoice(Host& host, CurrentInvoice& invoice, const Logo& logo) {
    // Named after the number the copies are about to show, read as the page reads it; a posted
    // invoice shows the number it was posted under.
    const std::string documentName =
        "Invoice " + (invoice.Posted ? invoice.InvoiceNumberText : ReadInvoiceNumberText(host));
    const bool printed = RunPrintJob(host, documentName, [&](Printer& printer) {
        printer.StartPage();
        DrawCurrentInvoicePage(printer.PageSurface(), invoice, logo, host);
        printer.EndPage();
    });
    // An invoice is only ever posted once it has been printed: a copy that did not reach the
    // printer ends the command after its message. A posted invoice printed again is a copy of
    // what was billed, never a second bill.
    if (!printed || !invoice.ItemsPresent || invoice.Posted)
        return;

    // The window already shows what was printed, so nothing asks for a repaint here.
    const MessageResult answer =
        host.MessageBox(Owner::MainWindow(), "Post this invoice to Database?", "?",
                        MessageIcon::Question, MessageButtons::YesNo);
    if (answer != MessageResult::Yes)
        return;
    if (const std::string refusal = PostingRefusal(host, invoice); !refusal.empty()) {
        host.MessageBox(Owner::MainWindow(), refusal, "Invoice Number", MessageIcon::Stop,
                        MessageButtons::Ok);
        return;
    }
    // A kept copy that an earlier posting was cut off in is finished or removed first.
    FinishInterruptedKeptCopies(host);
    if (PostInvoice(host, invoice)) {
        // Second, so a stop between the two leaves the invoice posted, and the check names
        // the posting record that is missing.
        AppendPostingRecord(host, invoice);
        invoice.Posted = true;
        KeepPostedCopy(host, invoice, logo);
    }
}

}  // namespace tw
