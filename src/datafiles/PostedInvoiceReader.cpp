#include "datafiles/PostedInvoiceReader.h"

#include <cstddef>
#include <string_view>

#include "datafiles/DataFileNames.h"
#include "datafiles/InvoiceDatabase.h"

namespace tw {

namespace {

constexpr std::string_view EndMarkColumn = "  END";
constexpr int HeaderLineCount = 4;

constexpr std::size_t ColumnWidths[] = {
    item_column::Quantity, item_column::Code,       item_column::Description,
    item_column::Price,    item_column::Total,      item_column::Subtotal,
    item_column::Tax,      item_column::GrandTotal, item_column::EndMark};

// A right-justified column's text: what follows the spaces that fill it.
std::string_view WithoutPadding(std::string_view column) {
    const std::size_t first = column.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view() : column.substr(first);
}

}  // namespace

PostedInvoiceReader::PostedInvoiceReader(TextDataFile& file) : file_(file) {}

std::string_view PostedInvoiceReader::TakeLine() {
    bool ended = false;
    const std::string_view line = file_.ReadLine(lineSpill_, ended);
    ++lineNumber_;
    return line;
}

void PostedInvoiceReader::PassOverStrayLines(std::vector<NumberedLine>& lines) {
    for (;;) {
        const int first = file_.PeekChar();
        if (first < 0 || first == InvoiceMarker)
            return;
        const std::string_view line = TakeLine();
        lines.push_back({lineNumber_, std::string(line)});
    }
}

void PostedInvoiceReader::ReadItemLine(std::string_view line, PostedItemLine& item) const {
    item.LineNumber = lineNumber_;
    item.NineColumns = line.size() == static_cast<std::size_t>(ItemLineWidth);
    std::string_view rest = line.substr(0, static_cast<std::size_t>(ItemLineWidth));
    std::string_view columns[std::size(ColumnWidths)];
    for (std::size_t i = 0; i < std::size(ColumnWidths); ++i) {
        columns[i] = rest.substr(0, ColumnWidths[i]);
        rest.remove_prefix(columns[i].size());
    }
    std::string* const texts[] = {&item.Quantity, &item.Code,       &item.Description,
                                  &item.Price,    &item.Total,      &item.Subtotal,
                                  &item.Tax,      &item.GrandTotal, &item.EndMark};
    for (std::size_t i = 0; i < std::size(ColumnWidths); ++i)
        texts[i]->assign(WithoutPadding(columns[i]));
    item.HasEndMark = columns[8] == EndMarkColumn;
}

bool PostedInvoiceReader::Next(PostedInvoice& invoice) {
    if (!started_) {
        started_ = true;
        PassOverStrayLines(linesBefore_);
    }
    // Here the file stands at a marker line or at its end.
    if (file_.PeekChar() < 0)
        return false;
    bool ended = false;
    const std::string_view marker = file_.ReadLine(lineSpill_, ended);
    if (marker.size() == 1 && !ended)
        return false;
    ++lineNumber_;
    invoice.MarkerLine = lineNumber_;
    invoice.InvoiceNumber.assign(marker.substr(1));

    std::string* const header[HeaderLineCount] = {&invoice.AccountNumber, &invoice.InvoiceDate,
                                                  &invoice.OrderDate, &invoice.PurchaseOrder};
    invoice.HeaderLines = 0;
    for (std::string* text : header) {
        // A header line is one whatever it begins with, "*" included.
        if (file_.PeekChar() < 0) {
            text->clear();
            continue;
        }
        text->assign(TakeLine());
        ++invoice.HeaderLines;
    }

    // Item lines keep their strings from one record to the next.
    std::size_t count = 0;
    invoice.EndedWithEnd = false;
    for (;;) {
        const int first = file_.PeekChar();
        if (first < 0 || first == InvoiceMarker)
            break;
        if (count == invoice.Items.size())
            invoice.Items.emplace_back();
        PostedItemLine& item = invoice.Items[count++];
        ReadItemLine(TakeLine(), item);
        if (item.HasEndMark) {
            invoice.EndedWithEnd = true;
            break;
        }
    }
    invoice.Items.resize(count);

    invoice.LinesAfter.clear();
    if (invoice.EndedWithEnd)
        PassOverStrayLines(invoice.LinesAfter);
    return true;
}

void ReadPostedInvoices(Host& host, const std::function<void(const PostedInvoice&)>& each) {
    TextDataFile file(host);
    file.OpenForReading(InvoiceDatabaseFileName);
    PostedInvoiceReader reader(file);
    PostedInvoice invoice;
    while (reader.Next(invoice)) each(invoice);
    file.Close();
}

}  // namespace tw
