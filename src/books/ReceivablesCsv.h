// The rows of the receivables modes' CSV files, in the export's conventions (CsvFields): the
// aged list (--aging), one row per open invoice or credit of each account, and the journal
// (--export-payments), one row per record with a further row under it for each invoice it
// pays or, for the opening record, lists. Not responsible for working out the figures (the
// ledger) nor for writing the file.
#pragma once

#include <string>
#include <vector>

#include "books/AccountIndex.h"
#include "receivables/JournalRecord.h"
#include "receivables/Ledger.h"

namespace tw {

inline constexpr const char* AgingColumns[] = {
    "account",       "company", "invoice", "invoice_date", "due_date",
    "days_past_due", "amount",  "paid",    "open",         "bucket"};

// The journal's columns. A record's own row gives its number, kind, date (YYYY-MM-DD),
// account, amount, method and reference (a write-off's reason), the record it voids, and for
// a posting or a write-off its invoice (a posting's due date too). Under a payment or a
// credit, each invoice it pays is a row of kind "allocation" with the record's number, date
// and account, the invoice and the amount paid; under the opening record each invoice it
// lists is a row of kind "opening-open" or "opening-settled" with its account, invoice date
// text as stored (in due_date's place: it may not read as a date) and total (in paid).
inline constexpr const char* PaymentsColumns[] = {"number",  "kind",     "date",      "account",
                                                  "amount",  "method",   "reference", "voids",
                                                  "invoice", "due_date", "paid"};

// Appends the aged list's rows of `accounts` (companies from `companies`) to `out`.
void AppendAgingRows(std::string& out, const std::vector<AccountStanding>& accounts,
                     const AccountIndex& companies);

// Appends the rows of `record` to `out`.
void AppendPaymentRows(std::string& out, const JournalRecord& record);

}  // namespace tw
