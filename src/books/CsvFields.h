// Fields of a CSV file for a spreadsheet, as RFC 4180 has them: the shop's Latin-1 texts
// converted to UTF-8, a field quoted when it holds a comma, a quote or a line end, and a text
// that begins with =, +, - or @ led by ' so that no spreadsheet runs it as a formula. Not
// responsible for which fields a row has, nor for writing the file.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tw {

// The byte-order mark that tells a spreadsheet the file is UTF-8, and the line end.
inline constexpr std::string_view CsvByteOrderMark = "\xEF\xBB\xBF";
inline constexpr std::string_view CsvLineEnd = "\r\n";

// Whether `text` is a plain decimal (an optional minus, digits, an optional point and digits),
// which a spreadsheet takes as the number it is.
bool IsPlainDecimal(std::string_view text);

// Appends `latin1` to `row` as one field (after a comma unless `first`). A text field is
// guarded against formulas; an amount is guarded only when it is not a plain decimal.
enum class CsvKind { Text, Amount };
void AppendCsvField(std::string& row, std::string_view latin1, CsvKind kind, bool first = false);

// Appends the header row of a file with these column names.
void AppendCsvHeader(std::string& out, std::span<const char* const> columns);

}  // namespace tw
