/*
 * Walks the invoice database from front to back and turns it into one record at a time. Next reads
 * a marker line, up to four header lines and then item lines until an end mark, another marker or
 * the end of the file. PeekChar decides each step before a line is taken, so the marker that ends
 * one record is still unread when the next call begins. Item lines are stored as raw bytes, and
 * ItemColumn or ReadItemLine cuts their columns later. lineNumber_ runs through all of this and
 * gives every stored line its place in the file.
 */
#include "datafiles/PostedInvoiceReader.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

// Running sums of the widths: 15, 15, 55, 15 and so on give starts of 0, 15, 30, 85, 100, up to
// 160 for the end mark.
constexpr auto ColumnStarts = [] {
    std::array<std::size_t, std::size(ColumnWidths)> starts{};
    std::size_t at = 0;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        starts[i] = at;
        at += ColumnWidths[i];
    }
    return starts;
}();

// Most of a column is padding, so it is looked at eight characters at a time: in a word of
// them, the first that is not a space is the lowest byte that differs from one.
std::size_t FirstNotSpace(const char* eight) {
    constexpr std::uint64_t Spaces = 0x2020202020202020ULL;
    std::uint64_t word;
    std::memcpy(&word, eight, sizeof word);
    // A space becomes a zero byte, so counting zero bits and dividing by 8 gives its place: "
    // 13.41" has 24 of them, hence 3. Eight spaces leave the word zero, and 64 / 8 = 8 tells the
    // caller that none was found.
    const std::uint64_t other = word ^ Spaces;
    if constexpr (std::endian::native == std::endian::little)
        return static_cast<std::size_t>(std::countr_zero(other)) / 8;
    else
        return static_cast<std::size_t>(std::countl_zero(other)) / 8;
}

// A right-justified column's text: what follows the spaces that fill it.
std::string_view WithoutPadding(std::string_view column) {
    constexpr std::size_t Eight = 8;
    std::size_t first = 0;
    while (column.size() - first >= Eight) {
        const std::size_t other = FirstNotSpace(column.data() + first);
        if (other < Eight)
            return column.substr(first + other);
        first += Eight;
    }
    // For 15 blanks and digits this rereads characters 7 to 14 rather than running past the
    // column. If those are all spaces too, the result is the empty text at the column's end.
    // Columns under eight characters, such as the end mark's five, take the loop below.
    if (first < column.size() && column.size() >= Eight) {
        // The last eight characters, of which those before `first` are known spaces.
        const std::size_t last = column.size() - Eight;
        return column.substr(last + FirstNotSpace(column.data() + last));
    }
    while (first < column.size() && column[first] == ' ') ++first;
    return column.substr(first);
}

// The ninth column of an item line reads exactly "  END": the record ends with it.
bool HasEndMark(std::string_view line) {
    const std::size_t at = static_cast<std::size_t>(ItemLineWidth) - EndMarkColumn.size();
    return line.size() >= static_cast<std::size_t>(ItemLineWidth) &&
           line.substr(at, EndMarkColumn.size()) == EndMarkColumn;
}

}  // namespace

std::string_view ItemColumn(std::string_view line, ItemField field) {
    const auto index = static_cast<std::size_t>(field);
    const std::size_t start = ColumnStarts[index];
    // A substr that starts past the end of a short line would throw. A line that ends inside the
    // column gives the part it has.
    if (start >= line.size())
        return {};
    return WithoutPadding(line.substr(start, ColumnWidths[index]));
}

PostedItemLine ReadItemLine(std::string_view line, int number) {
    PostedItemLine item;
    item.LineNumber = number;
    item.NineColumns = line.size() == static_cast<std::size_t>(ItemLineWidth);
    // Must stand in the order of ItemField, since the loop below turns the index into the field.
    std::string_view* const texts[] = {&item.Quantity, &item.Code,       &item.Description,
                                       &item.Price,    &item.Total,      &item.Subtotal,
                                       &item.Tax,      &item.GrandTotal, &item.EndMark};
    for (std::size_t i = 0; i < std::size(texts); ++i)
        *texts[i] = ItemColumn(line, static_cast<ItemField>(i));
    item.HasEndMark = HasEndMark(line);
    return item;
}

void StoredLines::Clear(int firstNumber, std::size_t keep) {
    bytes_.clear();
    lengths_.clear();
    blocks_.clear();
    keep_ = keep;
    passed_ = 0;
    first_ = firstNumber;
}

PostedInvoiceReader::PostedInvoiceReader(DataFileReader& file) : file_(file) {}

std::string_view PostedInvoiceReader::TakeLine(std::vector<CutLine>& cut) {
    const ReadLineResult line = file_.ReadLine(lineSpill_, KeptLineBytes);
    ++lineNumber_;
    // Length counts the whole line and Text only what was kept, so they differ just when the line
    // was cut.
    if (line.Length > line.Text.size())
        cut.push_back({lineNumber_, line.Length});
    return line.Text;
}

void PostedInvoiceReader::PassOverStrayLines(StoredLines& lines, std::vector<CutLine>& cut) {
    lines.Clear(lineNumber_ + 1, KeptStrayLines);
    for (;;) {
        const int first = file_.PeekChar();
        if (first < 0 || first == InvoiceMarker)
            return;
        lines.Add(TakeLine(cut));
    }
}

bool PostedInvoiceReader::Next(PostedInvoice& invoice) {
    if (!started_) {
        started_ = true;
        PassOverStrayLines(linesBefore_.Store(), cutBefore_);
    }
    // Here the file stands at a marker line or at its end.
    if (file_.PeekChar() < 0)
        return false;
    const ReadLineResult read = file_.ReadLine(lineSpill_, KeptLineBytes);
    // Returns before the line is counted, so LinesRead leaves this lone "*" out.
    if (read.Length == 1 && !read.Ended)
        return false;
    ++lineNumber_;
    invoice.MarkerLine = lineNumber_;
    invoice.CutLines.clear();
    if (read.Length > read.Text.size())
        invoice.CutLines.push_back({lineNumber_, read.Length});
    invoice.InvoiceNumber.assign(read.Text.substr(1));

    std::string* const header[HeaderLineCount] = {&invoice.AccountNumber, &invoice.InvoiceDate,
                                                  &invoice.OrderDate, &invoice.PurchaseOrder};
    invoice.HeaderLines = 0;
    for (std::string* text : header) {
        // A header line is one whatever it begins with, "*" included.
        if (file_.PeekChar() < 0) {
            // The record is reused, so a text left alone here would still show the previous
            // invoice's.
            text->clear();
            continue;
        }
        text->assign(TakeLine(invoice.CutLines));
        ++invoice.HeaderLines;
    }

    // The item lines are kept as their bytes; their columns are cut out when asked for.
    StoredLines& items = invoice.Items.Store();
    items.Clear(lineNumber_ + 1);
    invoice.EndedWithEnd = false;
    for (;;) {
        const int first = file_.PeekChar();
        if (first < 0 || first == InvoiceMarker)
            break;
        const std::string_view line = TakeLine(invoice.CutLines);
        // Copied at once, because the view does not outlast the next read.
        items.Add(line);
        if (HasEndMark(line)) {
            invoice.EndedWithEnd = true;
            break;
        }
    }

    // Cleared even when no end mark came, or the stray lines of the record before would seem to
    // belong to this one.
    invoice.LinesAfter.Store().Clear(lineNumber_ + 1);
    if (invoice.EndedWithEnd)
        PassOverStrayLines(invoice.LinesAfter.Store(), invoice.CutLines);
    return true;
}

void ReadPostedInvoices(Host& host, const std::function<void(const PostedInvoice&)>& each) {
    DataFileReader file(host);
    file.OpenForReading(InvoiceDatabaseFileName);
    PostedInvoiceReader reader(file);
    PostedInvoice invoice;
    while (reader.Next(invoice)) each(invoice);
    file.Close();
}

}  // namespace tw
