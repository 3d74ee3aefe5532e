// The lines Unpaid Invoices and the statement share: an open invoice under its column
// headings, and an account's totals under Current, 1-30, 31-60, 61-90, Over 90, Date unknown,
// Credit and Balance. Not responsible for working the figures out (the ledger does) nor for
// which accounts are listed.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "model/CalendarDate.h"
#include "receivables/Ledger.h"
#include "report/PagedLayout.h"

namespace tw {

// INVOICE, INV DATE, DUE DATE, DAYS (past due), AMOUNT, PAID, OPEN.
std::span<const Column> OpenInvoiceColumns();

// Current, 1-30, 31-60, 61-90, Over 90, Date unknown, Credit, Balance: an account's totals.
std::span<const Column> AgingColumns();

// One open invoice's line, moving down past it (its place is the caller's: PlaceLine).
void DrawOpenInvoice(PagedLayout& layout, const InvoiceStanding& invoice);

// How deep the totals are: a rule, a line naming them with the sums of AMOUNT, PAID and OPEN,
// the bucket headings and the buckets' figures.
inline constexpr int TotalsDepth = 6 + 3 * ListFontHeight;

// The totals of `label`: the sums of the invoices' amounts, payments and open balances, then
// each bucket, the credit as a negative figure and the balance, so the line adds up as it
// reads. Makes its own room, keeping its lines together. The rule above them runs across the
// amount columns, or `acrossPage`.
struct StandingTotals {
    Amount Invoiced, Paid, Open;
    Amount Buckets[6];
    Amount Credit, Balance;
};
StandingTotals TotalsOf(const AccountStanding& account);
void AddTotals(StandingTotals& sum, const StandingTotals& more);
void DrawTotals(PagedLayout& layout, std::string_view label, const StandingTotals& totals,
                bool acrossPage = false);

// A date on paper as the program writes today's: "01/03/27"; nothing for none.
std::string PaperDate(const std::optional<CalendarDate>& date);

}  // namespace tw
