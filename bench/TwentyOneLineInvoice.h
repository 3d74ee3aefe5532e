// The invoice the repaint benchmarks draw: a full header, 21 item lines (the last end-marked),
// the totals and the logo shown. Not responsible for the logo itself nor for drawing.
#pragma once

#include <string>
#include <vector>

#include "model/CurrentInvoice.h"
#include "support/SampleInvoice.h"

namespace tw::bench {

inline constexpr int TwentyOneLines = 21;

inline tw::CurrentInvoice TwentyOneLineInvoice() {
    std::vector<tw::LineItem> items;
    for (int line = 1; line <= TwentyOneLines; ++line) {
        items.push_back({std::to_string(line), "CODE" + std::to_string(line),
                         "Hex bolt, zinc plated, box of " + std::to_string(line * 10), "2.50",
                         "0.21", std::to_string(line * 2) + ".50",
                         line == TwentyOneLines ? "END" : ""});
    }
    tw::CurrentInvoice invoice =
        tw::test::SampleInvoice()
            .Customer({"A100", "Springfield Hardware & Feed", "PO Box 1200", "12 Elm Street",
                       "Springfield IL 62701"})
            .InvoiceDate("03/05/94")
            .OrderDate("03/01/94")
            .PurchaseOrder("PO-778")
            .Items(items)
            .Totals("577.50", "47.64", "$ 625.14")
            .Composed();
    invoice.LogoVisible = true;
    return invoice;
}

}  // namespace tw::bench
