// "&Report": every posted invoice grouped by customer, on as many pages as it needs.
// Posts nothing, asks nothing, changes no file and nothing of the current invoice.
#pragma once

#include "platform/Host.h"
#include "platform/Printer.h"
#include "platform/Surface.h"

namespace tw {

void PrintReport(Host& host);

// The report's pages for one copy, into a started document.
void DrawReportOnPrinter(Host& host, Printer& printer);

// Where the report's pages go: a printer's started document, or a test's or a benchmark's
// pages. The report decides where a page ends; the pages only know how tall they are.
class ReportPages {
public:
    virtual ~ReportPages() = default;
    // Height of a page's printable area in page units; the drawing's origin is its top.
    virtual int PageHeight() const = 0;
    // A new page to draw on; valid until EndPage.
    virtual Surface& StartPage() = 0;
    virtual void EndPage() = 0;
};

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
