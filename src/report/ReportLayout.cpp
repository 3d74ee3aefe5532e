#include "report/ReportLayout.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <span>
#include <string>

#include "model/Amount.h"
#include "page/PageFonts.h"
#include "page/PageRoom.h"

namespace tw {

namespace {

constexpr std::string_view ReportTitle = "INVOICE  REPORT";
constexpr int TitleX = 20;
constexpr int TitleY = -20;
constexpr int TitleFontHeight = 30;
constexpr int TitleFontWeight = 800;
// Every line of a block stands at least one cell below the one above it, so no descender
// reaches the capitals of the next line.
constexpr int BodyFontHeight = 15;
constexpr int BodyFontWeight = 600;

constexpr int TopY = -50;  // the account line of the first block on a page
constexpr int LabelX = 40;
constexpr int ValueX = 140;
constexpr int CompanyBelowAccount = BodyFontHeight;
constexpr int HeadingsBelowCompany = 30;
// Just below the headings' cells, so the rule clears their letters, descenders included.
constexpr int RuleBelowHeadings = BodyFontHeight + 1;
constexpr int RowsBelowRule = 5;
constexpr int RowStep = BodyFontHeight;
constexpr int NextBlockGap = 45;
constexpr int RuleLeft = 40;
constexpr int RuleRight = 620;
// A block's total stands under a rule across the amount columns, clear of the row above.
constexpr int AmountsLeft = 410;
constexpr int RuleAboveTotal = 3;
constexpr int TotalBelowRule = 3;
// The report's total stands under a rule across the page, after the last block.
constexpr int ReportTotalGap = 15;

// The foot "Page N of M" ends at the rule's right end with its cell's foot on the bottom of
// the printable area; nothing else comes within FootGap of its top.
constexpr int FootRight = RuleRight;
constexpr int FootGap = 10;
constexpr int FootDepth = BodyFontHeight + FootGap;

constexpr std::string_view ContinuedMark = "(continued)";
constexpr std::string_view InvoiceTotalLabel = "Invoice total";
constexpr std::string_view BlockTotalLabel = "Customer total";

// From a block's account line down to the rule under its headings.
constexpr int BlockHeadDepth = CompanyBelowAccount + HeadingsBelowCompany + RuleBelowHeadings;
// From the account line to the first row's place.
constexpr int FirstRowBelowAccount = BlockHeadDepth + RowsBelowRule;

// Where each text may reach (page/PageRoom.h): a text wider than its room is condensed into
// it, a number or an identifier never cut; nothing reaches past the rules' right end at 620.
// Amounts stand right-aligned at the right of their rooms, so their points line up, and 10
// apart at the least; their headings stand right-aligned above them.
//
//   text                    x     room up to
//   title                   20    620
//   "Account No.:",         40    its value's x
//   "    Company:"
//   account number, company *     620 (* 140, or a blank past the label's end, whichever is
//                                 further right)
//   row columns             as Columns below; a totals line's label from 205 to 400
enum class Kind { Text, Identifier, Number };

struct Column {
    std::string_view Heading;
    int Left;
    int Right;
    bool RightAligned;
};
// clang-format off
constexpr Column Columns[] = {
    {"INV", 40, 85, false},
    {"DATE", 90, 145, false},
    {"QUAN", 150, 195, true},
    {"CODE", 205, 280, false},
    {"DESCRIPTION", 285, 400, false},
    {"TAX", 410, 460, true},
    {"TOTAL", 470, 540, true},
    {"WITH TAX", 550, RuleRight, true},
};
// clang-format on
enum ColumnIndex : std::size_t { Inv, Date, Quan, Code, Description, Tax, Total, WithTax };
constexpr int TotalLabelX = Columns[Code].Left;
constexpr int TotalLabelRight = Columns[Description].Right;

void DrawInRoom(Surface& surface, int x, int y, std::string_view text, int roomRight,
                Kind kind = Kind::Text) {
    if (kind == Kind::Number)
        DrawNumberTo(surface, x, y, text, roomRight);
    else if (kind == Kind::Identifier)
        DrawIdentifierTo(surface, x, y, text, roomRight, LongestCode);
    else
        DrawTextTo(surface, x, y, text, roomRight);
}

// A text in its column: left-aligned at its left, or right-aligned at its right.
struct Cell {
    ColumnIndex Column;
    std::string_view Text;
    Kind TextKind;
};

// The cells of one line: the left-aligned ones first, then the right-aligned ones under one
// change of the alignment, which every text of a row would otherwise cost twice.
void DrawCells(Surface& surface, int y, std::span<const Cell> cells) {
    bool right = false;
    for (const bool rightAligned : {false, true}) {
        for (const Cell& cell : cells) {
            const Column& column = Columns[cell.Column];
            if (column.RightAligned != rightAligned)
                continue;
            if (!rightAligned) {
                DrawInRoom(surface, column.Left, y, cell.Text, column.Right, cell.TextKind);
                continue;
            }
            if (!right)
                surface.SetTextAlign(TextAlign::Right);
            right = true;
            const int room = column.Right - column.Left;
            if (cell.TextKind == Kind::Number)
                surface.DrawNumberInRoom(column.Right, y, cell.Text, room);
            else
                surface.DrawTextInRoom(column.Right, y, cell.Text, room);
        }
    }
    if (right)
        surface.SetTextAlign(TextAlign::Left);
}

int Ceil(double width) {
    return static_cast<int>(std::ceil(width));
}

// A label and the value after it, the value at ValueX unless the label reaches past it; the
// label's room ends where the value begins. A `mark` follows the value a blank after it, or
// ends at RuleRight when the value is too wide, which then leaves it Gap.
void DrawLabelled(Surface& surface, int y, std::string_view label, std::string_view value,
                  std::size_t longest, std::string_view mark = {}) {
    const int x = AfterLabel(surface, ValueX, LabelX + surface.TextWidth(label));
    DrawInRoom(surface, LabelX, y, label, x);
    if (mark.empty()) {
        DrawIdentifierTo(surface, x, y, value, RuleRight, longest);
        return;
    }
    const int markX = AfterLabel(surface, x, x + surface.TextWidth(value));
    const int lastMarkX = RuleRight - Ceil(surface.TextWidth(mark));
    if (markX <= lastMarkX) {
        DrawIdentifierTo(surface, x, y, value, markX, longest);
        DrawInRoom(surface, markX, y, mark, RuleRight);
    } else {
        DrawIdentifierTo(surface, x, y, value, std::max(x, lastMarkX - Gap), longest);
        DrawInRoom(surface, lastMarkX, y, mark, RuleRight);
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
    surface_->SetTextBackground(TextBackground::Transparent);
    if (withTitle) {
        Font titleFont = MakePlainFont(TitleFontHeight, TitleFontWeight);
        fontBefore_ = surface_->SelectFont(&titleFont);
        DrawInRoom(*surface_, TitleX, TitleY, ReportTitle, RuleRight);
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
    DrawLabelled(*surface_, y_, "Account No.:", accountNumber_, LongestAccountNumber,
                 continued ? ContinuedMark : std::string_view());
    y_ -= CompanyBelowAccount;
    DrawLabelled(*surface_, y_, "    Company:", companyName_, LongestCompanyName);
    y_ -= HeadingsBelowCompany;
    DrawHeadingsAndRule();
}

void ReportLayout::DrawHeadingsAndRule() {
    Cell headings[std::size(Columns)];
    for (std::size_t i = 0; i < std::size(Columns); ++i)
        headings[i] = {static_cast<ColumnIndex>(i), Columns[i].Heading, Kind::Text};
    DrawCells(*surface_, y_, headings);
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
    const Cell cells[] = {{Inv, invoice.InvoiceNumber, Kind::Number},
                          {Date, invoice.InvoiceDate, Kind::Text},
                          {Quan, row.Quantity, Kind::Number},
                          {Code, row.Code, Kind::Identifier},
                          {Description, row.Description, Kind::Text},
                          {Tax, row.Tax, Kind::Number},
                          {Total, row.Total, Kind::Number}};
    DrawCells(*surface_, y_, cells);
    y_ -= RowStep;
}

void ReportLayout::PlaceRows(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        PlaceRow();
        y_ -= RowStep;
    }
}

void ReportLayout::DrawSums(std::string_view invoiceNumber, int labelX, std::string_view label,
                            const InvoiceSums& sums) {
    // A run that only counts the pages needs only the line's place.
    if (pageCount_ > 0) {
        if (!invoiceNumber.empty())
            DrawInRoom(*surface_, Columns[Inv].Left, y_, invoiceNumber, Columns[Inv].Right,
                       Kind::Number);
        DrawInRoom(*surface_, labelX, y_, label, TotalLabelRight);
        const std::string tax = FormatAmount(sums.Tax);
        const std::string subtotal = FormatAmount(sums.Subtotal);
        const std::string total = FormatAmount(sums.GrandTotal);
        const Cell cells[] = {{Tax, tax, Kind::Number},
                              {Total, subtotal, Kind::Number},
                              {WithTax, total, Kind::Number}};
        DrawCells(*surface_, y_, cells);
    }
    y_ -= RowStep;
}

void ReportLayout::InvoiceTotal(const ReportInvoice& invoice) {
    PlaceRow();
    DrawSums(invoice.InvoiceNumber, TotalLabelX, InvoiceTotalLabel, invoice.Sums);
}

void ReportLayout::BlockTotal(const InvoiceSums& sums) {
    if (!rowsStartHere_ && !Fits(y_ - RuleAboveTotal - TotalBelowRule - BodyFontHeight)) {
        EndPage();
        StartPage(false);
        pageHasBlock_ = true;
        DrawBlockHead(true);
    }
    // Right under the headings, at the top of a page its block goes on to, the headings' rule
    // stands above it already, and it takes no more room than a row.
    if (!rowsStartHere_) {
        y_ -= RuleAboveTotal;
        surface_->DrawLine({AmountsLeft, y_}, {RuleRight, y_});
        y_ -= TotalBelowRule;
    }
    rowsStartHere_ = false;
    DrawSums({}, TotalLabelX, BlockTotalLabel, sums);
}

void ReportLayout::EndBlock() {
    y_ -= NextBlockGap;
}

void ReportLayout::ReportTotal(const InvoiceSums& sums, std::size_t invoiceCount) {
    // The gap after the last block is more than this line needs above it.
    y_ += NextBlockGap - ReportTotalGap;
    if (pageHasBlock_ && !Fits(y_ - TotalBelowRule - BodyFontHeight)) {
        EndPage();
        StartPage(false);
        y_ += ReportTotalGap;
    }
    surface_->DrawLine({RuleLeft, y_}, {RuleRight, y_});
    y_ -= TotalBelowRule;
    const std::string label = "All " + std::to_string(invoiceCount) +
                              (invoiceCount == 1 ? " posted invoice" : " posted invoices");
    DrawSums({}, LabelX, label, sums);
}

void ReportLayout::Finish() {
    if (surface_)
        EndPage();
}

}  // namespace tw
