#include "datafiles/PostInvoice.h"

#include "datafiles/InvoiceDatabase.h"
#include "datafiles/SettingsFiles.h"

namespace tw {

bool PostInvoice(Host& host, const CurrentInvoice& invoice) {
    // Advanced first: should appending fail, the printed number is not handed out twice.
    if (!AdvanceInvoiceNumber(host)) {
        host.MessageBox(Owner::MainWindow(),
                        "The invoice number cannot go any higher.\rThe invoice was not posted.",
                        "Invoice Number", MessageIcon::Stop, MessageButtons::Ok);
        return false;
    }
    AppendInvoiceRecord(host, invoice);
    return true;
}

}  // namespace tw
