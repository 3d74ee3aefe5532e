#include "report/ReportLayout.h"

#include <iterator>
#include <string>

#include "model/Amount.h"
#include "page/PageRoom.h"

namespace tw {

namespace {

constexpr std::string_view ReportTitle = "INVOICE  REPORT";
constexpr int BodyFontHeight = ListFontHeight;

constexpr int LabelX = ListLeft;
constexpr int RowStep = BodyFontHeight;
constexpr int NextBlockGap = 45;
constexpr int RuleLeft = ListLeft;
constexpr int RuleRight = ListRight;
// A block's total stands under a rule across the amount columns, clear of the row above.
constexpr int AmountsLeft = 410;
constexpr int RuleAboveTotal = 3;
constexpr int TotalBelowRule = 3;
// The report's total stands under a rule across the page, after the last block.
constexpr int ReportTotalGap = 15;

constexpr std::string_view InvoiceTotalLabel = "Invoice total";
constexpr std::string_view BlockTotalLabel = "Customer total";

// From a block's account line down to the rule under its headings.
constexpr int BlockHeadDepth = AccountHeadDepth - LinesBelowRule;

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

}  // namespace

ReportLayout::ReportLayout(ReportPages& pages, int pageCount)
    : layout_(pages, pageCount, ReportTitle) {}

void ReportLayout::DrawBlockHead(bool continued) {
    layout_.DrawAccountHead(accountNumber_, companyName_, continued, Columns);
}

void ReportLayout::StartBlock(std::string_view accountNumber, std::string_view companyName,
                              bool hasRows) {
    accountNumber_.assign(accountNumber);
    companyName_.assign(companyName);
    layout_.StartBlock(hasRows ? AccountHeadDepth + BodyFontHeight : BlockHeadDepth,
                       [this](bool continued) { DrawBlockHead(continued); });
}

void ReportLayout::PlaceRow() {
    layout_.PlaceLine(BodyFontHeight);
}

void ReportLayout::Row(const ReportInvoice& invoice, const ReportRow& row) {
    PlaceRow();
    const Cell cells[] = {{Inv, invoice.InvoiceNumber, CellKind::Number},
                          {Date, invoice.InvoiceDate, CellKind::Text},
                          {Quan, row.Quantity, CellKind::Number},
                          {Code, row.Code, CellKind::Identifier},
                          {Description, row.Description, CellKind::Text},
                          {Tax, row.Tax, CellKind::Number},
                          {Total, row.Total, CellKind::Number}};
    DrawCells(layout_.Page(), layout_.Y(), Columns, cells);
    layout_.MoveDown(RowStep);
}

void ReportLayout::PlaceRows(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        PlaceRow();
        layout_.MoveDown(RowStep);
    }
}

void ReportLayout::DrawSums(std::string_view invoiceNumber, int labelX, std::string_view label,
                            const InvoiceSums& sums) {
    // A run that only counts the pages needs only the line's place.
    if (!layout_.Counting()) {
        Surface& surface = layout_.Page();
        const int y = layout_.Y();
        if (!invoiceNumber.empty())
            DrawInRoom(surface, Columns[Inv].Left, y, invoiceNumber, Columns[Inv].Right,
                       CellKind::Number);
        DrawInRoom(surface, labelX, y, label, TotalLabelRight);
        const std::string tax = FormatAmount(sums.Tax);
        const std::string subtotal = FormatAmount(sums.Subtotal);
        const std::string total = FormatAmount(sums.GrandTotal);
        const Cell cells[] = {{Tax, tax, CellKind::Number},
                              {Total, subtotal, CellKind::Number},
                              {WithTax, total, CellKind::Number}};
        DrawCells(surface, y, Columns, cells);
    }
    layout_.MoveDown(RowStep);
}

void ReportLayout::InvoiceTotal(const ReportInvoice& invoice) {
    PlaceRow();
    DrawSums(invoice.InvoiceNumber, TotalLabelX, InvoiceTotalLabel, invoice.Sums);
}

void ReportLayout::BlockTotal(const InvoiceSums& sums) {
    // Right under the headings, at the top of a page its block goes on to, the headings' rule
    // stands above it already, and it takes no more room than a row.
    if (!layout_.PlaceLine(RuleAboveTotal + TotalBelowRule + BodyFontHeight)) {
        layout_.MoveDown(RuleAboveTotal);
        layout_.Page().DrawLine({AmountsLeft, layout_.Y()}, {RuleRight, layout_.Y()});
        layout_.MoveDown(TotalBelowRule);
    }
    DrawSums({}, TotalLabelX, BlockTotalLabel, sums);
}

void ReportLayout::EndBlock() {
    layout_.MoveDown(NextBlockGap);
}

void ReportLayout::ReportTotal(const InvoiceSums& sums, std::size_t invoiceCount) {
    // The gap after the last block is more than this line needs above it.
    layout_.MoveDown(ReportTotalGap - NextBlockGap);
    if (layout_.PageHasBlock() && !layout_.Fits(layout_.Y() - TotalBelowRule - BodyFontHeight)) {
        layout_.NextPage();
        layout_.MoveDown(-ReportTotalGap);
    }
    layout_.Page().DrawLine({RuleLeft, layout_.Y()}, {RuleRight, layout_.Y()});
    layout_.MoveDown(TotalBelowRule);
    const std::string label = "All " + std::to_string(invoiceCount) +
                              (invoiceCount == 1 ? " posted invoice" : " posted invoices");
    DrawSums({}, LabelX, label, sums);
}

void ReportLayout::Finish() {
    layout_.Finish();
}

}  // namespace tw
