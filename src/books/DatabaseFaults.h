// The faults of the invoice database "win_f6.pas" that both the check and the export name: their
// kinds, each counted apart when it repeats (CappedFaults), and the texts of those they share.
// Not responsible for finding them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "books/CappedFaults.h"
#include "datafiles/DataFileNames.h"
#include "datafiles/PostedInvoiceReader.h"

namespace tw {

// The kinds of fault of "win_f6.pas", each kind's repeats counted apart (CappedFaults).
enum class DatabaseFault : std::size_t {
    LongLine,
    CutInHeader,
    NotNineColumns,
    NoEnd,
    StrayLines,
    LineTotal,
    SubTotal,
    GrandTotal,
    Repeated,
    Gap,
    Stranger,
    NotPlainNumber,
    NoKeptCopy,
    AmountUnread,
    HexadecimalQuantity
};

// A fault of "win_f6.pas" at `line`, its text made only when it is kept.
template <class MakeText>
void AddDatabaseFault(CappedFaults& faults, DatabaseFault kind, int line, bool error,
                      MakeText makeText) {
    faults.Add(static_cast<std::size_t>(kind), InvoiceDatabaseFileName, line, error, makeText);
}

// The texts of a line longer than the reader keeps, of an item line that is not nine columns,
// of a record cut short inside its header and of `count` lines `where` that begin no record.
std::string LongLineText(const CutLine& line);
std::string NotNineColumnsText();
std::string CutInHeaderText(const PostedInvoice& invoice);
std::string StrayLinesText(std::size_t count, std::string_view where);

// Each of `lines`, which the reader cut, as a LongLine error.
void AddLongLines(const std::vector<CutLine>& lines, CappedFaults& faults);

// `lines`, when there are any, as one StrayLines error at the first.
void AddStrayLines(const NumberedLines& lines, std::string_view where, CappedFaults& faults);

// `each(invoice)` for every record of `reader`, in one pass; the lines before the first
// marker line are named in `faults` before the first record's faults, or at the end for a
// file without a record.
template <class Each>
void EachRecord(PostedInvoiceReader& reader, CappedFaults& faults, Each each) {
    PostedInvoice invoice;
    bool first = true;
    auto linesBefore = [&] {
        AddLongLines(reader.CutLinesBeforeFirstMarker(), faults);
        AddStrayLines(reader.LinesBeforeFirstMarker(), "before the first * marker", faults);
    };
    while (reader.Next(invoice)) {
        if (first)
            linesBefore();
        first = false;
        each(invoice);
    }
    if (first)
        linesBefore();
}

}  // namespace tw
