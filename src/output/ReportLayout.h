// Where each line of the invoice report stands and where its pages end: customer blocks,
// column headings, rules and item rows, with the fonts of every page. Not responsible for
// reading the data files nor for which rows belong to which customer.
#pragma once

#include <string_view>

#include "model/CurrentInvoice.h"
#include "output/Report.h"
#include "output/ReportInvoices.h"
#include "platform/Font.h"

namespace tw {

class ReportLayout {
public:
    // Starts the first page, with the title.
    explicit ReportLayout(ReportPages& pages);
    ReportLayout(const ReportLayout&) = delete;
    ReportLayout& operator=(const ReportLayout&) = delete;

    // One customer's block: account line, company line, headings and rule. `hasRows` says
    // whether rows will follow, so that the block never stands alone at the foot of a page.
    void StartBlock(const CustomerRecord& customer, bool hasRows);
    void Row(const ReportInvoice& invoice, const ReportItem& item);
    void EndBlock();

    // Ends the last page.
    void Finish();

private:
    void StartPage(bool withTitle);
    void EndPage();
    void DrawHeadingsAndRule();
    bool Fits(int lowestY) const { return lowestY >= -pages_.PageHeight(); }

    ReportPages& pages_;
    Font bodyFont_;
    Surface* surface_ = nullptr;
    const Font* fontBefore_ = nullptr;
    int y_ = 0;
    bool pageHasBlock_ = false;
    bool rowsStartHere_ = false;  // no row drawn yet under the headings on this page
};

}  // namespace tw
