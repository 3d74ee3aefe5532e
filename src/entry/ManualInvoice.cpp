#include "entry/ManualInvoice.h"

#include "entry/EntrySteps.h"

namespace tw {

namespace {

using namespace entry;

void EnterManualInvoice(Host& host, CurrentInvoice& invoice) {
    // The one difference in the header: this command's "Cannot find Account" has no caption.
    if (!EnterInvoiceHeader(host, invoice, ""))
        return;
    do {
        // The code is kept on the line as typed and never looked up.
        if (!EnterProductCode(host, invoice))
            return;

        if (!AskNotEmpty(host, "DESCRIPTION", "Enter Product Description:", invoice.DescriptionText,
                         LongTextCapacity, "No Description") ||
            !AskNotEmpty(host, "UNIT PRICE", "Enter Product Price:", invoice.PriceText,
                         ShortTextCapacity, "No Product Price")) {
            return;
        }
        if (!TakePrice(host, invoice, invoice.PriceText))
            return;

        if (!EnterQuantity(host, invoice))
            return;

        invoice.ItemTaxable =
            host.MessageBox(Owner::MainWindow(), "Is Product Taxable?", " TAX?",
                            MessageIcon::Question, MessageButtons::YesNo) == MessageResult::Yes;
        if (!LineAmountsFit(host, invoice))
            return;
        invoice.ItemsPresent = true;
        ApplyLineAmounts(invoice);
    } while (RecordLineAskingForMore(host, invoice));
}

}  // namespace

void RunManualInvoice(Host& host, CurrentInvoice& invoice) {
    EnterManualInvoice(host, invoice);
    EndEntry(host, invoice);
}

}  // namespace tw
