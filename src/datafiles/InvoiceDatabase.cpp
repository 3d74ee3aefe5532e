#include "datafiles/InvoiceDatabase.h"

#include <cstdint>
#include <cstring>

#include "datafiles/DataFileNames.h"

namespace tw {

namespace {

constexpr char MarkerStart = '*';
constexpr std::string_view EndMarkColumn = "  END";

// Column widths of an item line, which are also the read limits of its fields.
constexpr int QuantityWidth = 15;
constexpr int CodeWidth = 15;
constexpr int DescriptionWidth = 55;
constexpr int PriceWidth = 15;
constexpr int TotalWidth = 15;
constexpr int SubtotalWidth = 15;
constexpr int TaxWidth = 15;
constexpr int GrandTotalWidth = 15;
constexpr int EndMarkWidth = 5;
constexpr std::size_t ItemLineWidth = QuantityWidth + CodeWidth + DescriptionWidth + PriceWidth +
                                      TotalWidth + SubtotalWidth + TaxWidth + GrandTotalWidth +
                                      EndMarkWidth;

constexpr std::size_t AccountNumberLimit = DefaultFieldLimit;
constexpr std::size_t InvoiceDateLimit = 15;

// A right-justified value: its filling is everything up to the last space. The value is
// short, so a plain loop back from the end finds that space soonest.
std::string_view AfterLastSpace(std::string_view text) {
    std::size_t start = text.size();
    while (start > 0 && text[start - 1] != ' ') --start;
    return text.substr(start);
}

// A description stands right-justified after many spaces: they are passed over eight at a
// time.
std::string_view WithoutLeadingSpaces(std::string_view text) {
    constexpr std::uint64_t EightSpaces = 0x2020202020202020ULL;
    std::size_t first = 0;
    for (std::uint64_t word = 0; text.size() - first >= sizeof word; first += sizeof word) {
        std::memcpy(&word, text.data() + first, sizeof word);
        if (word != EightSpaces)
            break;
    }
    while (first < text.size() && text[first] == ' ') ++first;
    return text.substr(first);
}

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

InvoiceDatabaseReader::InvoiceDatabaseReader(TextDataFile& file) : file_(file) {}

void InvoiceDatabaseReader::PassOverRecordRest() {
    if (place_ == Place::AtInvoiceDate)
        ReadInvoiceDate();
    ReportItemText ignored;
    while (place_ == Place::InItems && ReadItemLine(ignored)) {
    }
    place_ = Place::BetweenRecords;
}

bool InvoiceDatabaseReader::FindNextRecord(std::string& invoiceNumber, std::string& accountNumber) {
    PassOverRecordRest();
    for (;;) {
        int first = file_.PeekChar();
        if (first < 0)
            return false;
        if (first == MarkerStart)
            break;
        file_.SkipLine();
    }
    bool ended = false;
    const std::string_view marker = file_.ReadLine(lineSpill_, ended);
    if (marker.size() == 1 && !ended)
        return false;  // the file ends right after the "*"
    // The whole number: a long one must not be shown cut short.
    invoiceNumber.assign(marker.substr(1));
    accountNumber.assign(file_.ReadLine(lineSpill_, ended).substr(0, AccountNumberLimit));
    place_ = Place::AtInvoiceDate;
    return true;
}

std::string InvoiceDatabaseReader::ReadInvoiceDate() {
    bool ended = false;
    std::string date(file_.ReadLine(lineSpill_, ended).substr(0, InvoiceDateLimit));
    file_.SkipLine();  // order date
    file_.SkipLine();  // purchase order, whatever it begins with
    place_ = Place::InItems;
    return date;
}

bool InvoiceDatabaseReader::ReadItemLine(ReportItemLine& line) {
    ReportItemText text;
    if (!ReadItemLine(text))
        return false;
    line.Quantity.assign(text.Quantity);
    line.Code.assign(text.Code);
    line.Description.assign(text.Description);
    line.Total.assign(text.Total);
    line.Tax.assign(text.Tax);
    line.EndMark = text.EndMark;
    return true;
}

bool InvoiceDatabaseReader::ReadItemLine(ReportItemText& line) {
    if (place_ != Place::InItems)
        return false;
    // A marker line ends a record whose last item carries no end mark.
    int first = file_.PeekChar();
    if (first < 0 || first == MarkerStart) {
        place_ = Place::BetweenRecords;
        return false;
    }
    // The nine columns lie side by side in one line: reading the line once and cutting it
    // gives the same fields as reading them one after another, each stopping at the line end.
    bool ended = false;
    std::string_view rest = file_.ReadLine(lineSpill_, ended).substr(0, ItemLineWidth);
    auto column = [&rest](std::size_t width) {
        std::string_view field = rest.substr(0, width);
        rest.remove_prefix(field.size());
        return field;
    };
    std::string_view quantity = column(QuantityWidth);
    std::string_view code = column(CodeWidth);
    std::string_view description = column(DescriptionWidth);
    column(PriceWidth);
    std::string_view total = column(TotalWidth);
    column(SubtotalWidth);
    std::string_view tax = column(TaxWidth);
    column(GrandTotalWidth);
    std::string_view endMark = column(EndMarkWidth);
    line.Quantity = AfterLastSpace(quantity);
    line.Code = AfterLastSpace(code);
    line.Description = WithoutLeadingSpaces(description);
    line.Total = AfterLastSpace(total);
    line.Tax = AfterLastSpace(tax);
    line.EndMark = endMark == EndMarkColumn;
    if (line.EndMark)
        place_ = Place::BetweenRecords;
    return true;
}

std::vector<PostedInvoice> ReadAllPostedInvoices(Host& host) {
    std::vector<PostedInvoice> invoices;
    TextDataFile file(host);
    file.OpenForReading(InvoiceDatabaseFileName);
    InvoiceDatabaseReader reader(file);
    PostedInvoice invoice;
    while (reader.FindNextRecord(invoice.InvoiceNumber, invoice.AccountNumber)) {
        invoice.InvoiceDate = reader.ReadInvoiceDate();
        invoice.Items.clear();
        ReportItemLine line;
        while (reader.ReadItemLine(line)) invoice.Items.push_back(line);
        invoices.push_back(std::move(invoice));
        invoice = PostedInvoice();
    }
    file.Close();
    return invoices;
}

}  // namespace tw
