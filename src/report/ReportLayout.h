// Where each line of the invoice report stands and where its pages end: blocks of account
// and company lines, column headings, rules, item rows and the lines of totals, with the fonts
// and the numbered foot of every page. Not responsible for reading the data files, for which
// rows belong to which block, nor for adding up the totals it is given.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "datafiles/PostedInvoiceSums.h"
#include "report/PagedLayout.h"
#include "report/ReportInvoices.h"

namespace tw {

class ReportLayout {
public:
    // Starts the first page, with the title. `pageCount` is the M of each page's
    // "Page N of M" foot; 0 draws no foot (for a run that only counts the pages).
    ReportLayout(ReportPages& pages, int pageCount);
    ReportLayout(const ReportLayout&) = delete;
    ReportLayout& operator=(const ReportLayout&) = delete;

    // One block: account line, company line, headings and rule. `hasRows` says whether rows
    // will follow, so that the block never stands alone at the foot of a page.
    void StartBlock(std::string_view accountNumber, std::string_view companyName, bool hasRows);
    // A row of the block begun last. One that does not fit goes to a new page, under the
    // block's account line marked "(continued)", its company line and the headings.
    void Row(const ReportInvoice& invoice, const ReportRow& row);
    // The places of `count` rows, page breaks included, with no row texts drawn: for a run
    // that only counts the pages.
    void PlaceRows(std::size_t count);
    // The line under an invoice's rows: its number, "Invoice total" and its sums under TAX,
    // TOTAL and WITH TAX; it goes on to a new page as a row does.
    void InvoiceTotal(const ReportInvoice& invoice);
    // The line that ends a block with the sums of its invoices, under a rule across the
    // amount columns.
    void BlockTotal(const InvoiceSums& sums);
    void EndBlock();

    // The report's last line, under a rule across the page: the sums over `invoiceCount`
    // posted invoices. It starts a new page only when it does not fit on this one.
    void ReportTotal(const InvoiceSums& sums, std::size_t invoiceCount);

    // Ends the last page.
    void Finish();

    // How many pages were started so far.
    int PagesStarted() const { return layout_.PagesStarted(); }

private:
    void DrawBlockHead(bool continued);
    void PlaceRow();
    // A line of totals: the invoice number (when not empty), the label from `labelX`, the
    // sums in the amount columns.
    void DrawSums(std::string_view invoiceNumber, int labelX, std::string_view label,
                  const InvoiceSums& sums);

    PagedLayout layout_;
    std::string accountNumber_;  // of the block begun last, for its continuation
    std::string companyName_;
};

}  // namespace tw
