// The invoice page, drawn the same way on the window and on paper.
#pragma once

#include <optional>
#include <string>

#include "logo/Logo.h"
#include "model/CurrentInvoice.h"
#include "platform/Host.h"
#include "platform/Surface.h"

namespace tw {

// How far down the page reaches, in page units: the foot of the "TOTAL" caption's cell (25 high
// from -772), the lowest thing drawn; the grand total's cell, descenders and all, ends at -796.
inline constexpr int InvoicePageDepth = 797;

// What a page drawn for a copy of a posted invoice shows besides the invoice itself.
struct PageOptions {
    // Shown as the invoice number instead of reading "win_f2.pas" afresh.
    std::optional<std::string> InvoiceNumber;
    bool CopyMark = false;  // "COPY" in the page's header area
};

// The whole page: frame, logo (while LogoVisible), header (while HeaderPresent; reads the
// invoice number afresh), items and totals (while ItemsPresent). Leaves the surface as found.
void DrawInvoicePage(Surface& surface, CurrentInvoice& invoice, const Logo& logo, Host& host,
                     const PageOptions& options = {});

// One item row: lowers rowY by 15, then draws the five shown texts at rowY.
void DrawLineItem(Surface& surface, const LineItem& item, int& rowY);
void DrawItems(Surface& surface, const LineItemList& items, int& rowY);

}  // namespace tw
