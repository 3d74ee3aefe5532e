// What a posted invoice's stored amounts add up to, exactly and never through a double: its
// stored sub total and grand total, and the sum of its item lines' taxes (the tax the export
// calls invoice_tax), for every reader that prints or writes such a sum. Not responsible for
// checking that the stored figures agree with one another.
#pragma once

#include "datafiles/PostedInvoiceReader.h"
#include "model/Amount.h"

namespace tw {

struct InvoiceSums {
    Amount Subtotal;
    Amount Tax;
    Amount GrandTotal;
    InvoiceSums& operator+=(const InvoiceSums& other);
    bool operator==(const InvoiceSums&) const = default;
};

// The sub total and grand total (its "$ " passed over) as the first item line stores them,
// 0 for an invoice without items, and the sum of every item line's tax, each read by the
// amount grammar (0 for a text that is no amount) and rounded to whole cents, as the pages
// and the export write them.
InvoiceSums SumsOf(const PostedInvoice& invoice);

// The grand total of SumsOf alone, for a reader that needs no other sum.
Amount GrandTotalOf(const PostedInvoice& invoice);

}  // namespace tw
