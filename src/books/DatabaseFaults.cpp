/*
 * Words the shared faults of the invoice database and files the ones that come straight from the
 * reader's line lists. The text functions only build strings; the two Add functions hand them to
 * AddDatabaseFault inside lambdas, with the kind that decides which count a repeat goes to.
 */
#include "books/DatabaseFaults.h"

#include "datafiles/InvoiceDatabase.h"

namespace tw {

std::string LongLineText(const CutLine& line) {
    return "a line of " + std::to_string(line.Length) +
           " characters, longer than any the program writes (" + std::to_string(ItemLineWidth) +
           "): only its first " + std::to_string(KeptLineBytes) + " are read";
}

std::string NotNineColumnsText() {
    return "an item line that does not read as nine columns (posting writes " +
           std::to_string(ItemLineWidth) + " characters)";
}

std::string CutInHeaderText(const PostedInvoice& invoice) {
    return "the record of invoice " + invoice.InvoiceNumber +
           " is cut short inside its header: the file ends after " +
           std::to_string(invoice.HeaderLines) + " of its 4 header lines";
}

// Verb and noun both follow `count`: 1 gives "1 line ... belongs", 3 gives "3 lines ... belong".
std::string StrayLinesText(std::size_t count, std::string_view where) {
    return std::to_string(count) + (count == 1 ? " line " : " lines ") + std::string(where) +
           (count == 1 ? " belongs" : " belong") + " to no invoice";
}

void AddLongLines(const std::vector<CutLine>& lines, CappedFaults& faults) {
    for (const CutLine& line : lines)
        AddDatabaseFault(faults, DatabaseFault::LongLine, line.Number, true,
                         [&] { return LongLineText(line); });
}

// However many lines there are, they make one fault, at the first line's number with the count in
// its text.
void AddStrayLines(const NumberedLines& lines, std::string_view where, CappedFaults& faults) {
    if (!lines.empty())
        AddDatabaseFault(faults, DatabaseFault::StrayLines, lines.FirstNumber(), true,
                         [&] { return StrayLinesText(lines.Count(), where); });
}

}  // namespace tw
