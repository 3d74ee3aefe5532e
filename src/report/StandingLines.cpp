/*
 * Draws the open-invoice lines and the closing totals of the receivables lists, and gathers the
 * figures for those totals. TotalsOf turns one account's standing into a StandingTotals, AddTotals
 * accumulates several, and DrawTotals prints either kind. Everything is placed through the
 * PagedLayout, whose position moves down by the same amounts whether a run draws or only counts,
 * so both runs break their pages alike.
 */
#include "report/StandingLines.h"

#include <iterator>
#include <string>

#include "receivables/MoneyText.h"

namespace tw {

namespace {

// Where each text may reach (page/PageRoom.h): amounts and days stand right-aligned at the
// right of their rooms, so their points line up, at least Gap apart; the invoice date is the
// text the invoice was posted with, fitted into its room.
// clang-format off
constexpr Column InvoiceColumns[] = {
    {"INVOICE", 40, 110, false},
    {"INV DATE", 115, 195, false},
    {"DUE DATE", 200, 270, false},
    {"DAYS", 275, 330, true},
    {"AMOUNT", 335, 420, true},
    {"PAID", 425, 520, true},
    {"OPEN", 525, ListRight, true},
};
// The account's figures, eight across the page; the credit is counted off the balance. Each
// room holds 999,999.99 and its heading at their natural widths, "Date unknown" the widest.
constexpr Column BucketColumns[] = {
    {"Current", 40, 105, true},
    {"1-30", 110, 175, true},
    {"31-60", 180, 245, true},
    {"61-90", 250, 315, true},
    {"Over 90", 320, 385, true},
    {"Date unknown", 390, 480, true},
    {"Credit", 485, 550, true},
    {"Balance", 555, ListRight, true},
};
// clang-format on
enum InvoiceColumn : std::size_t { Number, InvoiceDate, DueDate, Days, Total, Paid, Open };
// The label may run from 115 to 330, under INV DATE, DUE DATE and DAYS, and so ends before the
// sums that begin at 335.
constexpr int TotalsLabelX = InvoiceColumns[InvoiceDate].Left;
constexpr int TotalsLabelRight = InvoiceColumns[Days].Right;
constexpr int AmountsLeft = InvoiceColumns[Total].Left;
constexpr int RuleAboveTotals = 3;
constexpr int TotalsBelowRule = 3;
// The header's depth is what DrawTotals asks PlaceLine for, so it must equal what is really used:
// 3 above the rule, 3 below it and three text lines. Changing a gap here without the header stops
// the build.
static_assert(TotalsDepth == RuleAboveTotals + TotalsBelowRule + 3 * ListFontHeight);

}  // namespace

// The span refers to a constant table that lasts for the whole program, so callers may keep it.
std::span<const Column> OpenInvoiceColumns() {
    return InvoiceColumns;
}

std::span<const Column> AgingColumns() {
    return BucketColumns;
}

std::string PaperDate(const std::optional<CalendarDate>& date) {
    return date ? InvoiceDateText(*date) : std::string();
}

void DrawOpenInvoice(PagedLayout& layout, const InvoiceStanding& invoice) {
    if (!layout.Counting()) {
        const std::string due = PaperDate(invoice.Due);
        // Without a due date there is no day count to show, so the cell stays blank instead of
        // reading 0.
        const std::string days = invoice.Due ? std::to_string(invoice.DaysPastDue) : "";
        const std::string total = GroupedAmount(invoice.Total);
        const std::string paid = GroupedAmount(invoice.Paid);
        const std::string open = GroupedAmount(invoice.Open);
        const Cell cells[] = {{Number, invoice.Invoice, CellKind::Number},
                              {InvoiceDate, invoice.InvoiceDateText, CellKind::Text},
                              {DueDate, due, CellKind::Text},
                              {Days, days, CellKind::Number},
                              {Total, total, CellKind::Number},
                              {Paid, paid, CellKind::Number},
                              {Open, open, CellKind::Number}};
        DrawCells(layout.Page(), layout.Y(), InvoiceColumns, cells);
    }
    // Outside the test, so that a counting run uses up the same line.
    layout.MoveDown(ListFontHeight);
}

// The three sums are added up from the open invoices alone, while buckets, credit and balance are
// copied as the ledger worked them out.
StandingTotals TotalsOf(const AccountStanding& account) {
    StandingTotals totals;
    for (const InvoiceStanding& invoice : account.OpenInvoices) {
        totals.Invoiced += invoice.Total;
        totals.Paid += invoice.Paid;
        totals.Open += invoice.Open;
    }
    for (std::size_t i = 0; i < std::size(totals.Buckets); ++i)
        totals.Buckets[i] = account.Buckets[i];
    totals.Credit = account.Credit;
    totals.Balance = account.Balance;
    return totals;
}

// Adds field by field, so a `sum` that starts out empty ends as the total over the accounts given
// to it.
void AddTotals(StandingTotals& sum, const StandingTotals& more) {
    sum.Invoiced += more.Invoiced;
    sum.Paid += more.Paid;
    sum.Open += more.Open;
    for (std::size_t i = 0; i < std::size(sum.Buckets); ++i) sum.Buckets[i] += more.Buckets[i];
    sum.Credit += more.Credit;
    sum.Balance += more.Balance;
}

void DrawTotals(PagedLayout& layout, std::string_view label, const StandingTotals& totals,
                bool acrossPage) {
    // Right under the headings, at the top of a page its block goes on to, the headings' rule
    // stands above them already.
    if (!layout.PlaceLine(TotalsDepth)) {
        // Skipped right under the headings, where the totals then take 6 less than the depth asked
        // for.
        layout.MoveDown(RuleAboveTotals);
        layout.Page().DrawLine({acrossPage ? ListLeft : AmountsLeft, layout.Y()},
                               {ListRight, layout.Y()});
        layout.MoveDown(TotalsBelowRule);
    }
    // The three lines below move down one ListFontHeight each; a line added there must be added
    // here too, or the counted pages would differ from the drawn ones.
    if (layout.Counting()) {
        layout.MoveDown(3 * ListFontHeight);
        return;
    }
    Surface& surface = layout.Page();
    DrawInRoom(surface, TotalsLabelX, layout.Y(), label, TotalsLabelRight);
    const std::string invoiced = GroupedAmount(totals.Invoiced);
    const std::string paid = GroupedAmount(totals.Paid);
    const std::string open = GroupedAmount(totals.Open);
    const Cell sums[] = {{Total, invoiced, CellKind::Number},
                         {Paid, paid, CellKind::Number},
                         {Open, open, CellKind::Number}};
    // Shares the label's line, with the sums in the same columns as the invoices' own amounts
    // above.
    DrawCells(surface, layout.Y(), InvoiceColumns, sums);
    layout.MoveDown(ListFontHeight);

    Cell headings[std::size(BucketColumns)];
    for (std::size_t i = 0; i < std::size(BucketColumns); ++i)
        headings[i] = {i, BucketColumns[i].Heading, CellKind::Text};
    DrawCells(surface, layout.Y(), BucketColumns, headings);
    layout.MoveDown(ListFontHeight);

    std::string figures[std::size(BucketColumns)];
    // Fills places 0 to 5, which must keep the order of the first six bucket columns; 6 and 7 are
    // the credit and the balance.
    for (std::size_t i = 0; i < std::size(totals.Buckets); ++i)
        figures[i] = GroupedAmount(totals.Buckets[i]);
    // With 300.00 and 200.00 in the buckets and a credit of 120.00, the credit is negated here so
    // that the line leads to a balance of 380.00. The balance itself is printed as given, not
    // worked out again.
    figures[6] = GroupedAmount(-totals.Credit);
    figures[7] = GroupedAmount(totals.Balance);
    Cell cells[std::size(BucketColumns)];
    for (std::size_t i = 0; i < std::size(BucketColumns); ++i)
        cells[i] = {i, figures[i], CellKind::Number};
    DrawCells(surface, layout.Y(), BucketColumns, cells);
    layout.MoveDown(ListFontHeight);
}

}  // namespace tw
