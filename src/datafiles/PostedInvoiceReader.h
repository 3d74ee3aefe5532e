// The one reader of the invoice database "win_f6.pas": every posted record with every stored
// field whole, and where in the file each of its lines stands, for the report, the export,
// the check and the reprint alike. Not responsible for writing records (InvoiceDatabase.h)
// nor for what a record's figures add up to.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "datafiles/TextDataFile.h"
#include "platform/Host.h"

namespace tw {

// A line of the file by its 1-based number, as the reader counts lines: a CR LF, a lone CR
// or a lone LF ends one.
struct NumberedLine {
    int Number = 0;
    std::string Text;
    bool operator==(const NumberedLine&) const = default;
};

// One item line: its nine columns (15, 15, 55, 15, 15, 15, 15, 15 and 5 characters), each
// without the spaces that right-justify it; spaces inside or after a text stay. A line
// shorter than 165 characters gives its missing columns empty; characters past the 165th
// belong to no column.
struct PostedItemLine {
    int LineNumber = 0;
    std::string Quantity;
    std::string Code;
    std::string Description;
    std::string Price;
    std::string Total;         // the line total
    std::string Subtotal;      // the invoice's sub total, the same on each of its lines
    std::string Tax;           // the line's tax, "0.00" when untaxed
    std::string GrandTotal;    // the invoice's grand total with its "$ ", on each of its lines
    std::string EndMark;       // "END" on an invoice's last line, else empty
    bool NineColumns = false;  // exactly 165 characters, as posting writes every item line
    bool HasEndMark = false;   // the ninth column reads exactly "  END": the record ends here
    bool operator==(const PostedItemLine&) const = default;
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
    std::vector<PostedItemLine> Items;
    bool EndedWithEnd = false;  // the last item line carries the end mark
    // Lines after the end mark that begin no record, up to the next marker line or the end
    // of the file; they belong to no invoice.
    std::vector<NumberedLine> LinesAfter;
    bool operator==(const PostedInvoice&) const = default;
};

// Reads a database opened for reading, record by record, so that a large file is never held
// whole. A failed file step stops the program, as every read of a data file does.
class PostedInvoiceReader {
public:
    explicit PostedInvoiceReader(TextDataFile& file);

    // The next record into `invoice`, whose storage is reused; false when no further record
    // follows. A "*" alone at the very end of the file, without a line end, begins none.
    bool Next(PostedInvoice& invoice);

    // The lines before the first marker line (all of the file's lines when it has none),
    // complete once Next has been called.
    const std::vector<NumberedLine>& LinesBeforeFirstMarker() const { return linesBefore_; }

private:
    // The next line, counted; its text valid until the next read.
    std::string_view TakeLine();
    void ReadItemLine(std::string_view line, PostedItemLine& item) const;
    void PassOverStrayLines(std::vector<NumberedLine>& lines);

    TextDataFile& file_;
    std::string lineSpill_;  // a line that crosses the end of the file's read buffer
    int lineNumber_ = 0;     // of the line read last
    bool started_ = false;
    std::vector<NumberedLine> linesBefore_;
};

// Opens "win_f6.pas", calls `each` with every posted invoice in posting order and closes it.
// The invoice handed over is valid only during the call.
void ReadPostedInvoices(Host& host, const std::function<void(const PostedInvoice&)>& each);

}  // namespace tw
