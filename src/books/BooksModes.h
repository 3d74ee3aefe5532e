// The books modes beside the window (--export-csv, --check, --reprint, and the receivables
// modes --aging, --export-payments, --statement, --record-payment): the shop folder
// entered, then the mode run on it without a display. Not responsible for the modes' work
// (CsvExport, ShopCheck, Reprint).
#pragma once

#include <iosfwd>

#include "books/CommandLine.h"
#include "books/ModeHost.h"

namespace tw {

// Whether `line` asks for one of the books modes.
bool IsBooksMode(const CommandLine& line);

// Runs the mode of `line` and gives its exit code (the table in CommandLine.h).
int RunBooksMode(const CommandLine& line, ModeHost& host, std::ostream& out, std::ostream& err);

}  // namespace tw
