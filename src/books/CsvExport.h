// --export-csv: every posted invoice of "win_f6.pas", in posting order, as a CSV file for a
// spreadsheet, one row per item line, with the company from the customer file. Reads the
// shop as the report does and changes nothing in it.
#pragma once

#include <iosfwd>
#include <string>

#include "books/AccountIndex.h"
#include "books/ModeHost.h"

namespace tw {

// The header row's column names, in order.
inline constexpr const char* CsvColumns[] = {
    "invoice",          "invoice_date", "order_date",   "purchase_order", "account",    "company",
    "quantity",         "code",         "description",  "price",          "line_total", "tax",
    "invoice_subtotal", "invoice_tax",  "invoice_total"};

// Account number to company name, from the customer file.
AccountIndex ReadCompanies(Host& host);

// Writes the export of the shop in the working directory to `file` ("-": standard output);
// gives the exit code, with one line on `err` when it is 2. The database is read once, record
// by record, and its rows written as they are made, so that neither is ever held whole.
int ExportCsv(ModeHost& host, const std::string& file, std::ostream& err);

}  // namespace tw
