#include "datafiles/InvoiceDatabase.h"

#include "datafiles/DataFileNames.h"

namespace tw {

namespace {

constexpr char MarkerStart = '*';

// Column widths of an item line.
constexpr int QuantityWidth = 15;
constexpr int CodeWidth = 15;
constexpr int DescriptionWidth = 55;
constexpr int PriceWidth = 15;
constexpr int TotalWidth = 15;
constexpr int SubtotalWidth = 15;
constexpr int TaxWidth = 15;
constexpr int GrandTotalWidth = 15;
constexpr int EndMarkWidth = 5;

void WriteLine(TextDataFile& file, std::string_view text) {
    file.WriteField(text);
    file.EndLine();
}

}  // namespace

bool AmountsFitItemLine(std::string_view total, std::string_view tax, std::string_view subtotalText,
                        std::string_view grandTotalText) {
    auto fits = [](std::string_view text, int width) {
        return text.size() <= static_cast<std::size_t>(width);
    };
    return fits(total, TotalWidth) && fits(tax, TaxWidth) && fits(subtotalText, SubtotalWidth) &&
           fits(grandTotalText, GrandTotalWidth);
}

void StoreItem(TextDataFile& file, const LineItem& item, std::string_view subtotalText,
               std::string_view grandTotalText) {
    file.WriteField(item.Quantity, QuantityWidth);
    file.WriteField(item.Code, CodeWidth);
    file.WriteField(item.Description, DescriptionWidth);
    file.WriteField(item.Price, PriceWidth);
    file.WriteField(item.Total, TotalWidth);
    file.WriteField(subtotalText, SubtotalWidth);
    file.WriteField(item.Tax, TaxWidth);
    file.WriteField(grandTotalText, GrandTotalWidth);
    file.WriteField(item.EndMark, EndMarkWidth);
    file.EndLine();
}

void StoreItems(TextDataFile& file, const LineItemList& items, std::string_view subtotalText,
                std::string_view grandTotalText) {
    for (const LineItem& item : items) StoreItem(file, item, subtotalText, grandTotalText);
}

void AppendInvoiceRecord(Host& host, const CurrentInvoice& invoice) {
    TextDataFile file(host);
    file.OpenForAppending(InvoiceDatabaseFileName);
    file.WriteField(std::string(1, MarkerStart));
    WriteLine(file, invoice.InvoiceNumberText);
    WriteLine(file, invoice.Customer.AccountNumber);
    WriteLine(file, invoice.InvoiceDateText);
    WriteLine(file, invoice.OrderDateText);
    WriteLine(file, invoice.PurchaseOrderText);
    if (invoice.Items) {
        StoreItems(file, *invoice.Items, invoice.SubtotalText, invoice.GrandTotalText);
    }
    // On the disk before the command ends, like the number it was posted under.
    file.CloseSynced();
}

void ClearInvoiceDatabase(Host& host) {
    // An empty file renamed over the database, never the database emptied in place: the
    // backup is a hard link to the old file and must keep its contents.
    TextDataFile file(host);
    file.CreateReplacement(ScratchFileName, InvoiceDatabaseFileName);
    file.CommitReplacement(true);
}

}  // namespace tw
