// --statement: one account's statement as of a date written as a PDF file, with no window,
// drawn by the statement's own layout. Reads only; not responsible for the PDF file itself
// (the host writes it) nor for reading the command line.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "books/ModeHost.h"
#include "model/CalendarDate.h"

namespace tw {

// Writes the statement of `account` as of `asOf` (today when not given) to `file`; gives the
// exit code, with one line on `err` when it is 2: "-" for the file, an account neither on file
// nor named by any invoice or record, a shop file that cannot be read, or a PDF that cannot be
// written; 1 when a record of the journal did not read (each named on `err`, the PDF written
// without it).
int RunStatementMode(ModeHost& host, const std::string& account,
                     const std::optional<CalendarDate>& asOf, const std::string& file,
                     std::ostream& err);

}  // namespace tw
