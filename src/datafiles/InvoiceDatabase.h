// The invoice database "win_f6.pas" as posting writes it: one record per posted invoice
// (marker line, four header lines, one 165-character item line per item), and its clearing.
// Not responsible for reading it back (PostedInvoiceReader.h).
#pragma once

#include <string>
#include <string_view>

#include "datafiles/DataFileWriter.h"
#include "model/CurrentInvoice.h"
#include "platform/Host.h"

namespace tw {

// A record's first line: this character, then the invoice number.
inline constexpr char InvoiceMarker = '*';

// The widths of an item line's nine columns, in their order: 165 characters in all.
namespace item_column {
inline constexpr int Quantity = 15;
inline constexpr int Code = 15;
inline constexpr int Description = 55;
inline constexpr int Price = 15;
inline constexpr int Total = 15;
inline constexpr int Subtotal = 15;
inline constexpr int Tax = 15;
inline constexpr int GrandTotal = 15;
inline constexpr int EndMark = 5;
}  // namespace item_column
inline constexpr int ItemLineWidth = item_column::Quantity + item_column::Code +
                                     item_column::Description + item_column::Price +
                                     item_column::Total + item_column::Subtotal + item_column::Tax +
                                     item_column::GrandTotal + item_column::EndMark;

// Posting: the marker line "*" + InvoiceNumberText, AccountNumber of Customer,
// InvoiceDateText, OrderDateText, PurchaseOrderText, then StoreItems.
void AppendInvoiceRecord(Host& host, const CurrentInvoice& invoice);

// Whether a line's total and tax, and the invoice's sub total and grand total (with its
// "$ "), each fit their 15-character column, so that the item line keeps its 165 characters.
bool AmountsFitItemLine(std::string_view total, std::string_view tax, std::string_view subtotalText,
                        std::string_view grandTotalText);

// One item line: the nine columns, each text right-justified in its width, and CR LF.
void StoreItem(DataFileWriter& file, const LineItem& item, std::string_view subtotalText,
               std::string_view grandTotalText);
void StoreItems(DataFileWriter& file, const LineItemList& items, std::string_view subtotalText,
                std::string_view grandTotalText);

// Replaces "win_f6.pas" by an empty file, the old one kept in the backups.
void ClearInvoiceDatabase(Host& host);

}  // namespace tw
