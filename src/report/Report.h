// "&Report": every posted invoice grouped by customer, on as many pages as it needs.
// Posts nothing, asks nothing, changes no file and nothing of the current invoice.
#pragma once

#include "platform/Host.h"
#include "platform/Printer.h"
#include "report/PagedLayout.h"

namespace tw {

void PrintReport(Host& host);

// The report's pages for one copy, into a started document.
void DrawReportOnPrinter(Host& host, Printer& printer);

// The whole report, page by page: reads "win_f6.pas" once and "win_f1.pas" once. Each
// customer, in the customer file's order, gets a block with its posted invoices' rows in
// posting order; then each account whose invoices no customer's block listed gets one, in
// the order of its first posting, with "(not on file)" for its company. Each invoice's rows end
// with its total, each block with the sums of its invoices, and the report with the sums over
// every posted invoice, each counted once however many blocks list it. A block whose rows go
// on past the bottom of a page goes on at the top of the next under its account line marked
// "(continued)", its company line and the headings; a block that does not fit with at least
// its first row starts on the next page at y = -50. The title stands on the first page only;
// every page ends with "Page N of M" at its foot. Every line drawn lies inside the printable
// area, unless a page is too short to hold even one block's heading lines and one row: then
// each page takes one of them anyway.
void DrawReport(Host& host, ReportPages& pages);

}  // namespace tw
