/*
 * Turns an invoice into lines of text and hands them to a DataFileWriter, which gathers them in
 * memory and stops the program on a failed step. Posting appends header lines, then one
 * fixed-column line per item, and ends with a synced close; clearing commits a replacement that
 * nothing was written to.
 */
#include "datafiles/InvoiceDatabase.h"

#include "datafiles/DataFileNames.h"

namespace tw {

namespace {

void WriteLine(DataFileWriter& file, std::string_view text) {
    file.WriteField(text);
    file.EndLine();
}

}  // namespace

bool AmountsFitItemLine(std::string_view total, std::string_view tax, std::string_view subtotalText,
                        std::string_view grandTotalText) {
    // WriteField pads but never cuts, so a 16-character text in a 15-wide column would shift every
    // column after it.
    auto fits = [](std::string_view text, int width) {
        return text.size() <= static_cast<std::size_t>(width);
    };
    return fits(total, item_column::Total) && fits(tax, item_column::Tax) &&
           fits(subtotalText, item_column::Subtotal) &&
           fits(grandTotalText, item_column::GrandTotal);
}

void StoreItem(DataFileWriter& file, const LineItem& item, std::string_view subtotalText,
               std::string_view grandTotalText) {
    // Padding goes in front: a quantity "12" is written as 13 spaces and then "12".
    file.WriteField(item.Quantity, item_column::Quantity);
    file.WriteField(item.Code, item_column::Code);
    file.WriteField(item.Description, item_column::Description);
    file.WriteField(item.Price, item_column::Price);
    file.WriteField(item.Total, item_column::Total);
    file.WriteField(subtotalText, item_column::Subtotal);
    file.WriteField(item.Tax, item_column::Tax);
    file.WriteField(grandTotalText, item_column::GrandTotal);
    file.WriteField(item.EndMark, item_column::EndMark);
    file.EndLine();
}

void StoreItems(DataFileWriter& file, const LineItemList& items, std::string_view subtotalText,
                std::string_view grandTotalText) {
    for (const LineItem& item : items) StoreItem(file, item, subtotalText, grandTotalText);
}

void AppendInvoiceRecord(Host& host, const CurrentInvoice& invoice) {
    // If an exception leaves before CloseSynced, the destructor cuts the file back to its old
    // length.
    DataFileWriter file(host);
    file.OpenForAppending(InvoiceDatabaseFileName);
    // No EndLine here: the marker and the invoice number share one line.
    file.WriteField(std::string(1, InvoiceMarker));
    WriteLine(file, invoice.InvoiceNumberText);
    WriteLine(file, invoice.Customer.AccountNumber);
    WriteLine(file, invoice.InvoiceDateText);
    WriteLine(file, invoice.OrderDateText);
    WriteLine(file, invoice.PurchaseOrderText);
    // Both totals are repeated on each item line; without items the record ends after its headers.
    StoreItems(file, invoice.Items, SubtotalText(invoice.Amounts), GrandTotalText(invoice.Amounts));
    // On the disk before the command ends, like the number it was posted under.
    file.CloseSynced();
}

void ClearInvoiceDatabase(Host& host) {
    // An empty file renamed over the database, never the database emptied in place: the
    // backup is a hard link to the old file and must keep its contents.
    DataFileWriter file(host);
    file.CreateReplacement(ScratchFileName, InvoiceDatabaseFileName);
    file.CommitReplacement(true);
}

}  // namespace tw
