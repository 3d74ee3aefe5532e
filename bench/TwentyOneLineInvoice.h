// The invoice the repaint benchmarks draw: a full header, 21 item lines (the last end-marked),
// the totals and the logo shown. Not responsible for the logo itself nor for drawing.
#pragma once

#include <memory>
#include <string>

#include "model/CurrentInvoice.h"

namespace tw::bench {

inline constexpr int TwentyOneLines = 21;

inline tw::CurrentInvoice TwentyOneLineInvoice() {
    tw::CurrentInvoice invoice;
    invoice.Customer = {"A100", "Springfield Hardware & Feed", "PO Box 1200", "12 Elm Street",
                        "Springfield IL 62701"};
    invoice.InvoiceDateText = "03/05/94";
    invoice.OrderDateText = "03/01/94";
    invoice.PurchaseOrderText = "PO-778";
    invoice.Items = std::make_unique<tw::LineItemList>();
    for (int line = 1; line <= TwentyOneLines; ++line) {
        invoice.Items->Append({std::to_string(line), "CODE" + std::to_string(line),
                               "Hex bolt, zinc plated, box of " + std::to_string(line * 10), "2.50",
                               "0.21", std::to_string(line * 2) + ".50",
                               line == TwentyOneLines ? "END" : ""});
    }
    invoice.SubtotalText = "577.50";
    invoice.TaxTotalText = "47.64";
    invoice.GrandTotalText = "$ 625.14";
    invoice.HeaderPresent = true;
    invoice.ItemsPresent = true;
    invoice.LogoVisible = true;
    return invoice;
}

}  // namespace tw::bench
