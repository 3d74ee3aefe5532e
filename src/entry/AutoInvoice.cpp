#include "entry/AutoInvoice.h"

#include <string>

#include "datafiles/ProductFile.h"
#include "entry/EntrySteps.h"

namespace tw {

namespace {

using namespace entry;

// A product record may hold longer lines than a typed line could; the line is cut to what
// the prompts would accept, so every column of the posted record stays within its width,
// and the price is read from the cut text, so the price shown is the price charged.
std::string CutToCapacity(const std::string& text, int capacity) {
    return text.substr(0, static_cast<std::size_t>(capacity - 1));
}

void EnterCatalogueInvoice(Host& host, CurrentInvoice& invoice) {
    if (!EnterInvoiceHeader(host, invoice, ErrorCaption))
        return;
    do {
        if (!EnterProductCode(host, invoice))
            return;
        const ProductLookup lookup = FindProduct(host, invoice.CodeText);
        const ProductRecord& product = lookup.Record;
        if (!lookup.Found) {
            host.MessageBox(Owner::MainWindow(), "Unable to find code", "Product Code Error",
                            MessageIcon::Question, MessageButtons::Ok);
            return;
        }
        // A price that reads as 0 (one stored before prices were checked, or a file edited by
        // hand) is questioned as a typed one is, before the line counts as begun.
        const std::string priceText = CutToCapacity(product.UnitPrice, ShortTextCapacity);
        if (!TakePrice(host, invoice, priceText))
            return;
        // The page shows the items from here on, even if this line is never recorded.
        invoice.ItemsPresent = true;
        if (!EnterQuantity(host, invoice))
            return;

        invoice.ItemTaxable = lookup.Taxable;
        if (!LineAmountsFit(host, invoice))
            return;
        ApplyLineAmounts(invoice);
        invoice.DescriptionText = CutToCapacity(product.Description, LongTextCapacity);
        invoice.PriceText = priceText;
    } while (RecordLineAskingForMore(host, invoice));
}

}  // namespace

void RunAutoInvoice(Host& host, CurrentInvoice& invoice) {
    EnterCatalogueInvoice(host, invoice);
    EndEntry(host, invoice);
}

}  // namespace tw
