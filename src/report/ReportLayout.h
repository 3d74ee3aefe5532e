// Where each line of the invoice report stands and where its pages end: blocks of account
// and company lines, column headings, rules and item rows, with the fonts and the numbered
// foot of every page. Not responsible for reading the data files nor for which rows belong
// to which block.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/Font.h"
#include "report/Report.h"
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
    void EndBlock();

    // Ends the last page.
    void Finish();

    // How many pages were started so far.
    int PagesStarted() const { return pageNumber_; }

private:
    void StartPage(bool withTitle);
    void EndPage();
    void DrawBlockHead(bool continued);
    void DrawHeadingsAndRule();
    void PlaceRow();
    bool Fits(int lowestY) const;

    ReportPages& pages_;
    const int pageCount_;
    Font bodyFont_;
    Surface* surface_ = nullptr;
    const Font* fontBefore_ = nullptr;
    int pageNumber_ = 0;
    int y_ = 0;
    bool pageHasBlock_ = false;
    bool rowsStartHere_ = false;  // no row drawn yet under the headings on this page
    std::string accountNumber_;   // of the block begun last, for its continuation
    std::string companyName_;
};

}  // namespace tw
