// What a posted invoice's stored amounts add up to, in whole cents and never through a
// double: its stored sub total and grand total, and the sum of its item lines' taxes (the tax
// the export calls invoice_tax), for every reader that prints or writes such a sum. Not
// responsible for checking that the stored figures agree with one another.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "datafiles/PostedInvoiceReader.h"

namespace tw {

struct InvoiceSums {
    std::int64_t Subtotal = 0;
    std::int64_t Tax = 0;
    std::int64_t GrandTotal = 0;
    // Sums that would run over the count stop at its end (AddCents).
    InvoiceSums& operator+=(const InvoiceSums& other);
    bool operator==(const InvoiceSums&) const = default;
};

// The sub total and grand total (its "$ " passed over) as the first item line stores them,
// 0 for an invoice without items, and the sum of every item line's tax. A stored text that
// is no plain two-decimal amount counts as the program writes what its conversion reads.
InvoiceSums SumsOf(const PostedInvoice& invoice);

// Whole cents as the pages and the export write an amount: "1234.50".
std::string CentsText(std::int64_t cents);

}  // namespace tw
