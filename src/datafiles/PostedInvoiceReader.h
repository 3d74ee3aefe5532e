// The one reader of the invoice database "win_f6.pas": every posted record with every stored
// field whole, and where in the file each of its lines stands, for the report, the export,
// the check and the reprint alike. Not responsible for writing records (InvoiceDatabase.h)
// nor for what a record's figures add up to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "datafiles/DataFileReader.h"
#include "platform/Host.h"

namespace tw {

// A line of the file by its 1-based number, as the reader counts lines: a CR LF, a lone CR
// or a lone LF ends one. Its text is a view of the record that holds it.
struct NumberedLine {
    int Number = 0;
    std::string_view Text;
    bool operator==(const NumberedLine&) const = default;
};

// One item line: its nine columns (15, 15, 55, 15, 15, 15, 15, 15 and 5 characters), each
// without the spaces that right-justify it; spaces inside or after a text stay. A line
// shorter than 165 characters gives its missing columns empty; characters past the 165th
// belong to no column. The texts are views of the record that holds the line.
struct PostedItemLine {
    int LineNumber = 0;
    std::string_view Quantity;
    std::string_view Code;
    std::string_view Description;
    std::string_view Price;
    std::string_view Total;       // the line total
    std::string_view Subtotal;    // the invoice's sub total, the same on each of its lines
    std::string_view Tax;         // the line's tax, "0.00" when untaxed
    std::string_view GrandTotal;  // the invoice's grand total with its "$ ", on each of its lines
    std::string_view EndMark;     // "END" on an invoice's last line, else empty
    bool NineColumns = false;     // exactly 165 characters, as posting writes every item line
    bool HasEndMark = false;      // the ninth column reads exactly "  END": the record ends here
    bool operator==(const PostedItemLine&) const = default;
};

// The item line `line`, numbered `number`, in its columns.
PostedItemLine ReadItemLine(std::string_view line, int number);

// The nine columns in their order on the line.
enum class ItemField {
    Quantity,
    Code,
    Description,
    Price,
    Total,
    Subtotal,
    Tax,
    GrandTotal,
    EndMark
};

// One column of the item line `line` without its padding, as ReadItemLine cuts it, for a
// reader that needs only a few of them.
std::string_view ItemColumn(std::string_view line, ItemField field);

// The most of any one line the reader keeps: more than the widest line posting writes (an item
// line of 165 characters) and than the longest field any reading of a shop file takes (255).
// The bytes of a longer line past these are counted, never held, so that a line of any length
// costs no more memory than this.
inline constexpr std::size_t KeptLineBytes = 512;

// Of lines that belong to no invoice (before the first marker line, after an END) only so
// many are kept and the rest counted: what is made of them is their count and first line.
inline constexpr std::size_t KeptStrayLines = 64;

// Lines of the file that follow one another, of at most KeptLineBytes each, kept as their
// bytes once with the length of each and where every 16th begins: a record of very many short
// lines costs two or three bytes a line over its bytes, not a string each. With a limit, the
// lines after the first `keep` are only counted.
class StoredLines {
public:
    void Clear(int firstNumber, std::size_t keep = static_cast<std::size_t>(-1));
    void Add(std::string_view text) {
        if (lengths_.size() >= keep_) {
            ++passed_;
            return;
        }
        if (lengths_.size() % Block == 0)
            blocks_.push_back(bytes_.size());
        text = text.substr(0, KeptLineBytes);
        bytes_.append(text);
        lengths_.push_back(static_cast<std::uint16_t>(text.size()));
    }
    // The lines kept, and all of them.
    std::size_t size() const { return lengths_.size(); }
    std::size_t Count() const { return lengths_.size() + passed_; }
    bool empty() const { return lengths_.empty(); }
    int FirstNumber() const { return first_; }
    std::string_view Text(std::size_t i) const {
        std::size_t start = blocks_[i / Block];
        for (std::size_t j = i / Block * Block; j < i; ++j) start += lengths_[j];
        return std::string_view(bytes_).substr(start, lengths_[i]);
    }
    // The same lines, numbered alike (the number of no line counts for none).
    bool operator==(const StoredLines& other) const {
        return bytes_ == other.bytes_ && lengths_ == other.lengths_ && passed_ == other.passed_ &&
               (empty() || first_ == other.first_);
    }

private:
    static constexpr std::size_t Block = 16;
    static_assert(KeptLineBytes <= 0xFFFF, "a kept line's length is held in 16 bits");

    std::string bytes_;
    std::vector<std::uint16_t> lengths_;
    std::vector<std::size_t> blocks_;  // where lines 0, 16, 32, ... begin in bytes_
    std::size_t keep_ = static_cast<std::size_t>(-1);
    std::size_t passed_ = 0;
    int first_ = 0;
};

// The lines of a StoredLines as `Line` values (NumberedLine or PostedItemLine), made as they
// are asked for; each stays valid while its record is unchanged.
template <class Line>
class LineList {
public:
    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = Line;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Line;
        Iterator() = default;
        Iterator(const LineList* list, std::size_t at) : list_(list), at_(at) {}
        Line operator*() const { return (*list_)[at_]; }
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++at_;
            return before;
        }
        bool operator==(const Iterator& other) const { return at_ == other.at_; }

    private:
        const LineList* list_ = nullptr;
        std::size_t at_ = 0;
    };

    std::size_t size() const { return lines_.size(); }
    std::size_t Count() const { return lines_.Count(); }
    bool empty() const { return lines_.empty(); }
    Line operator[](std::size_t i) const;
    // The whole text of the i-th line and the number of the first, for a look at the bytes.
    std::string_view Text(std::size_t i) const { return lines_.Text(i); }
    int FirstNumber() const { return lines_.FirstNumber(); }
    Line front() const { return (*this)[0]; }
    Line back() const { return (*this)[size() - 1]; }
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, size()); }
    StoredLines& Store() { return lines_; }
    bool operator==(const LineList&) const = default;

private:
    StoredLines lines_;
};

template <>
inline NumberedLine LineList<NumberedLine>::operator[](std::size_t i) const {
    return {lines_.FirstNumber() + static_cast<int>(i), lines_.Text(i)};
}

template <>
inline PostedItemLine LineList<PostedItemLine>::operator[](std::size_t i) const {
    return ReadItemLine(lines_.Text(i), lines_.FirstNumber() + static_cast<int>(i));
}

using NumberedLines = LineList<NumberedLine>;
using PostedItemLines = LineList<PostedItemLine>;

// A line longer than KeptLineBytes, of which only the first KeptLineBytes are given.
struct CutLine {
    int Number = 0;
    std::uint64_t Length = 0;  // of the whole line in the file
    bool operator==(const CutLine&) const = default;
};

// One posted invoice: its marker line "*" and number, four header lines, its item lines.
struct PostedInvoice {
    int MarkerLine = 0;
    std::string InvoiceNumber;  // the whole text after the "*"
    std::string AccountNumber;  // the header lines, each whole
    std::string InvoiceDate;
    std::string OrderDate;
    std::string PurchaseOrder;
    // How many of the four header lines the file holds: fewer only when it ends inside the
    // header, whose missing lines then read as empty texts.
    int HeaderLines = 4;
    // Item lines from the fifth line after the marker up to the one with the end mark, the
    // next line that begins with "*", or the end of the file.
    PostedItemLines Items;
    bool EndedWithEnd = false;  // the last item line carries the end mark
    // Lines after the end mark that begin no record, up to the next marker line or the end
    // of the file; they belong to no invoice. The first KeptStrayLines of them are kept, and
    // Count() tells how many there are.
    NumberedLines LinesAfter;
    // The lines of the record (marker, header, items and lines after) that were cut to
    // KeptLineBytes, in line order: none for a file the program wrote.
    std::vector<CutLine> CutLines;
    bool operator==(const PostedInvoice&) const = default;
};

// Reads a database opened for reading, record by record, so that a large file is never held
// whole. A failed file step stops the program, as every read of a data file does.
class PostedInvoiceReader {
public:
    explicit PostedInvoiceReader(DataFileReader& file);

    // The next record into `invoice`, whose storage is reused; false when no further record
    // follows. A "*" alone at the very end of the file, without a line end, begins none.
    bool Next(PostedInvoice& invoice);

    // The lines before the first marker line (all of the file's lines when it has none),
    // complete once Next has been called; the first KeptStrayLines of them are kept.
    const NumberedLines& LinesBeforeFirstMarker() const { return linesBefore_; }
    // How many lines have been read.
    int LinesRead() const { return lineNumber_; }
    // Those of them that were cut to KeptLineBytes.
    const std::vector<CutLine>& CutLinesBeforeFirstMarker() const { return cutBefore_; }

private:
    // The next line, counted, with a line cut short noted in `cut`; its text valid until the
    // next read.
    std::string_view TakeLine(std::vector<CutLine>& cut);
    void PassOverStrayLines(StoredLines& lines, std::vector<CutLine>& cut);

    DataFileReader& file_;
    std::string lineSpill_;  // a line that crosses the end of the file's read buffer
    int lineNumber_ = 0;     // of the line read last
    bool started_ = false;
    NumberedLines linesBefore_;
    std::vector<CutLine> cutBefore_;
};

// Opens "win_f6.pas", calls `each` with every posted invoice in posting order and closes it.
// The invoice handed over is valid only during the call.
void ReadPostedInvoices(Host& host, const std::function<void(const PostedInvoice&)>& each);

}  // namespace tw
