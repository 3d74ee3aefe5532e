// The receivables modes of the command line, run in the shop folder once BooksModes has
// entered it and held the output FILE to OutputRefusal: the aged list (--aging) and the
// journal (--export-payments) as CSV files, which only read, and --record-payment, which
// appends a payment to the journal as the window's Record Payment does (the shop lock held
// exclusive, as the window holds it). Not responsible for the figures (the ledger) nor for
// the statement (StatementMode).
#pragma once

#include <iosfwd>
#include <string>

#include "books/CommandLine.h"
#include "books/ModeHost.h"
#include "receivables/JournalFile.h"
#include "receivables/Ledger.h"

namespace tw {

// Each gives its exit code (the table in CommandLine.h), with one line on `err` for 2 and 5.
// The faults of the journal, one line each on `err` as the check names them; the exit code of
// a reading mode that wrote its file whole.
int NameFaults(const JournalRead& journal, std::ostream& err);

int RunAging(ModeHost& host, const CommandLine& line, const std::string& file, std::ostream& err);
int RunExportPayments(ModeHost& host, const CommandLine& line, const std::string& file,
                      std::ostream& err);
// What was recorded goes to `out` as one line.
int RunRecordPayment(ModeHost& host, const CommandLine& line, std::ostream& out, std::ostream& err);

// Why a payment of `line` may not be recorded on `ledger` as of `today` ("" when it may), and
// else the payment record, numbered next, its allocations those of each --apply (an amount not
// given: the smaller of the invoice's open balance and what is left) or, without one, oldest
// due first.
std::string PaymentOf(const CommandLine& line, const Ledger& ledger, CalendarDate today,
                      JournalRecord& payment);

}  // namespace tw
