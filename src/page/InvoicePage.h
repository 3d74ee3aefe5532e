// The invoice page, drawn the same way on the window and on paper.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "logo/Logo.h"
#include "model/CurrentInvoice.h"
#include "platform/Host.h"
#include "platform/Surface.h"

namespace tw {

// How far down the page reaches, in page units: the foot of the "TOTAL" caption's cell (25 high
// from -772), the lowest thing drawn; the grand total's cell, descenders and all, ends at -796.
inline constexpr int InvoicePageDepth = 797;

// Whether the page says that it is a copy: "COPY" in its header area.
enum class PageMark { None, Copy };

// The three totals as the page shows them under the items: "Sub Total", "Tax" and the grand
// total's "$ " text.
struct PageTotals {
    std::string Subtotal;
    std::string Tax;
    std::string GrandTotal;
};

// The totals as the invoice's amounts give them.
PageTotals TotalsOf(const CurrentInvoice& invoice);

// The whole page: frame, logo (while LogoVisible), header (while HeaderPresent) with
// `invoiceNumber` as its invoice number, items and `totals` (while ItemsPresent). Leaves the
// surface as found.
void DrawInvoicePage(Surface& surface, const CurrentInvoice& invoice, const PageTotals& totals,
                     const Logo& logo, std::string_view invoiceNumber,
                     PageMark mark = PageMark::None);
// The same with the invoice's own totals.
void DrawInvoicePage(Surface& surface, const CurrentInvoice& invoice, const Logo& logo,
                     std::string_view invoiceNumber, PageMark mark = PageMark::None);

// The page of the invoice being composed, as the window and the print show it: with a header,
// the invoice number is read afresh from "win_f2.pas" and kept in InvoiceNumberText, so the
// page always shows what the file holds now and a print posts the very number it has just
// printed; without one, or once the invoice is posted, nothing is read.
void DrawCurrentInvoicePage(Surface& surface, CurrentInvoice& invoice, const Logo& logo,
                            Host& host);

// The bill-to of `account` as an invoice shows it: the customer's record with "PO Box " before
// its box number, as the entry copies it into the invoice; when the account is no longer on
// file (`customer` null), the account number alone, as its company.
CustomerRecord BillToAsInvoiced(const CustomerRecord* customer, std::string_view account);

// The bill-to block's lines as the invoice shows them: the company name, the box when there is
// one, the address and the city line, 15 apart from `y` down, at x = 40 up to the grey bar.
void DrawBillTo(Surface& surface, const CustomerRecord& customer, int y);

// Where the item rows stand: the row-th item (1 for the first) at ItemRowY(row); ItemRowY(0)
// is the row above the first.
int ItemRowY(std::size_t row);

// One item row: lowers rowY by 15, then draws the five shown texts at rowY.
void DrawLineItem(Surface& surface, const LineItem& item, int& rowY);
void DrawItems(Surface& surface, const LineItemList& items, int& rowY);

}  // namespace tw
