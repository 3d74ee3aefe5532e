#include "report/ReportLayout.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "page/PageFonts.h"
#include "page/PageRoom.h"

namespace tw {

namespace {

constexpr std::string_view ReportTitle = "INVOICE  REPORT";
constexpr int TitleX = 20;
constexpr int TitleY = -20;
constexpr int TitleFontHeight = 30;
constexpr int TitleFontWeight = 800;
constexpr int BodyFontHeight = 20;
constexpr int BodyFontWeight = 600;

constexpr int TopY = -50;  // the account line of the first block on a page
constexpr int LabelX = 40;
constexpr int ValueX = 140;
constexpr int CompanyBelowAccount = 15;
constexpr int HeadingsBelowCompany = 35;
// Just below the headings' cells, so the rule clears their letters, descenders included.
constexpr int RuleBelowHeadings = BodyFontHeight + 1;
constexpr int RowsBelowRule = 5;
constexpr int RowStep = 15;
constexpr int NextBlockGap = 60;
constexpr int RuleLeft = 40;
constexpr int RuleRight = 620;

// The foot "Page N of M" ends at the rule's right end with its cell's foot on the bottom of
// the printable area; nothing else comes within FootGap of its top.
constexpr int FootRight = RuleRight;
constexpr int FootGap = 10;
constexpr int FootDepth = BodyFontHeight + FootGap;

constexpr std::string_view ContinuedMark = "(continued)";

// From a block's account line down to the rule under its headings.
constexpr int BlockHeadDepth = CompanyBelowAccount + HeadingsBelowCompany + RuleBelowHeadings;
// From the account line to the first row's place.
constexpr int FirstRowBelowAccount =
    CompanyBelowAccount + HeadingsBelowCompany + RuleBelowHeadings + RowsBelowRule;

// Where each text may reach (page/PageRoom.h): a text wider than its room is condensed into
// it, a number never cut. Rows stand 15 apart in a 20-high font: a cell reaching into the next
// row's does not put the two rows on one line.
//
//   text                    x     room up to
//   title                   20    640
//   "Account No.:",         40    its value's x
//   "    Company:"
//   account number, company *     640 (* 140, or a blank past the label's end, whichever is
//                                 further right)
//   headings                40..  the next heading less Gap; DATE 640
//   row columns             45..  the next column less Gap; the date 640
// A number (the invoice number, the quantity, the tax and the total) is never cut, however
// wide: a reader must be able to rely on every digit.
enum class Kind { Text, Number };

struct Column {
    int X;
    std::string_view Heading;
    int HeadingX;
    int RoomRight;  // of the row's text
    int HeadingRoomRight;
    Kind RowKind;
};
constexpr Column Columns[] = {
    {45, "INV", 40, 100 - Gap, 90 - Gap, Kind::Number},
    {100, "QUAN", 90, 150 - Gap, 150 - Gap, Kind::Number},
    {150, "CODE", 150, 230 - Gap, 225 - Gap, Kind::Text},
    {230, "DESCRIPTION", 225, 440 - Gap, 440 - Gap, Kind::Text},
    {440, "TAX", 440, 495 - Gap, 495 - Gap, Kind::Number},
    {495, "TOTAL", 495, 575 - Gap, 575 - Gap, Kind::Number},
    {575, "DATE", 575, RightEdge, RightEdge, Kind::Text},
};

void DrawInRoom(Surface& surface, int x, int y, std::string_view text, int roomRight,
                Kind kind = Kind::Text) {
    if (kind == Kind::Number)
        DrawNumberTo(surface, x, y, text, roomRight);
    else
        DrawTextTo(surface, x, y, text, roomRight);
}

int Ceil(double width) {
    return static_cast<int>(std::ceil(width));
}

// A label and the value after it, the value at ValueX unless the label reaches past it; the
// label's room ends where the value begins. A `mark` follows the value a blank after it, or
// ends at RightEdge when the value is too wide, which then leaves it Gap.
void DrawLabelled(Surface& surface, int y, std::string_view label, std::string_view value,
                  std::string_view mark = {}) {
    const int x = AfterLabel(surface, ValueX, LabelX + surface.TextWidth(label));
    DrawInRoom(surface, LabelX, y, label, x);
    if (mark.empty()) {
        DrawInRoom(surface, x, y, value, RightEdge);
        return;
    }
    const int markX = AfterLabel(surface, x, x + surface.TextWidth(value));
    const int lastMarkX = RightEdge - Ceil(surface.TextWidth(mark));
    if (markX <= lastMarkX) {
        DrawInRoom(surface, x, y, value, markX);
        DrawInRoom(surface, markX, y, mark, RightEdge);
    } else {
        DrawInRoom(surface, x, y, value, std::max(x, lastMarkX - Gap));
        DrawInRoom(surface, lastMarkX, y, mark, RightEdge);
    }
}

}  // namespace

ReportLayout::ReportLayout(ReportPages& pages, int pageCount)
    : pages_(pages),
      pageCount_(pageCount),
      bodyFont_(MakePlainFont(BodyFontHeight, BodyFontWeight)) {
    StartPage(true);
}

bool ReportLayout::Fits(int lowestY) const {
    return lowestY >= -pages_.PageHeight() + FootDepth;
}

void ReportLayout::StartPage(bool withTitle) {
    surface_ = &pages_.StartPage();
    ++pageNumber_;
    surface_->SaveState();
    surface_->SetPageMapping();
    surface_->SetTextAlign(TextAlign::Left);
    // Rows stand 15 apart in a font whose cell is 20 high: on an opaque ground each row would
    // cut off the foot of the row above it.
    surface_->SetTextBackground(TextBackground::Transparent);
    if (withTitle) {
        Font titleFont = MakePlainFont(TitleFontHeight, TitleFontWeight);
        fontBefore_ = surface_->SelectFont(&titleFont);
        DrawInRoom(*surface_, TitleX, TitleY, ReportTitle, RightEdge);
        surface_->SelectFont(&bodyFont_);
    } else {
        fontBefore_ = surface_->SelectFont(&bodyFont_);
    }
    y_ = TopY;
    pageHasBlock_ = false;
}

void ReportLayout::EndPage() {
    if (pageCount_ > 0) {
        const std::string foot =
            "Page " + std::to_string(pageNumber_) + " of " + std::to_string(pageCount_);
        surface_->SetTextAlign(TextAlign::Right);
        surface_->DrawTextInRoom(FootRight, -pages_.PageHeight() + BodyFontHeight, foot,
                                 FootRight - LabelX);
        surface_->SetTextAlign(TextAlign::Left);
    }
    surface_->SelectFont(fontBefore_);
    surface_->RestoreState();
    surface_ = nullptr;
    pages_.EndPage();
}

void ReportLayout::DrawBlockHead(bool continued) {
    DrawLabelled(*surface_, y_, "Account No.:", accountNumber_,
                 continued ? ContinuedMark : std::string_view());
    y_ -= CompanyBelowAccount;
    DrawLabelled(*surface_, y_, "    Company:", companyName_);
    y_ -= HeadingsBelowCompany;
    DrawHeadingsAndRule();
}

void ReportLayout::DrawHeadingsAndRule() {
    for (const Column& column : Columns) {
        DrawInRoom(*surface_, column.HeadingX, y_, column.Heading, column.HeadingRoomRight);
    }
    y_ -= RuleBelowHeadings;
    surface_->DrawLine({RuleLeft, y_}, {RuleRight, y_});
    y_ -= RowsBelowRule;
    rowsStartHere_ = true;
}

void ReportLayout::StartBlock(std::string_view accountNumber, std::string_view companyName,
                              bool hasRows) {
    const int depth = hasRows ? FirstRowBelowAccount + BodyFontHeight : BlockHeadDepth;
    // A block already at the top of a page goes there whatever the page's height: moving it
    // on would find no taller page.
    if (pageHasBlock_ && !Fits(y_ - depth)) {
        EndPage();
        StartPage(false);
    }
    pageHasBlock_ = true;
    accountNumber_.assign(accountNumber);
    companyName_.assign(companyName);
    DrawBlockHead(false);
}

void ReportLayout::PlaceRow() {
    if (!rowsStartHere_ && !Fits(y_ - BodyFontHeight)) {
        EndPage();
        StartPage(false);
        pageHasBlock_ = true;
        DrawBlockHead(true);
    }
    rowsStartHere_ = false;
}

void ReportLayout::Row(const ReportInvoice& invoice, const ReportRow& row) {
    PlaceRow();
    const std::string_view texts[] = {invoice.InvoiceNumber, row.Quantity, row.Code,
                                      row.Description,       row.Tax,      row.Total,
                                      invoice.InvoiceDate};
    for (std::size_t i = 0; i < std::size(Columns); ++i)
        DrawInRoom(*surface_, Columns[i].X, y_, texts[i], Columns[i].RoomRight, Columns[i].RowKind);
    y_ -= RowStep;
}

void ReportLayout::PlaceRows(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        PlaceRow();
        y_ -= RowStep;
    }
}

void ReportLayout::EndBlock() {
    y_ -= NextBlockGap;
}

void ReportLayout::Finish() {
    if (surface_)
        EndPage();
}

}  // namespace tw
