// Amounts read from their stored texts digit by digit, never through a double: a two-decimal
// amount as whole cents, sums of cents written back as texts, and a price as a printed page
// shows it. Not responsible for the arithmetic of an invoice being composed (Amount.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tw {

// A plain amount of at most two decimals ("12.50", "-8", ".5", "3.") as whole cents, leading
// blanks passed over; false for any other text, which leaves `cents` as it was.
bool ReadCents(std::string_view text, std::int64_t& cents);

// An amount's text as the sums take it: ReadCents when it reads so, otherwise as the program
// writes the amount it reads (FormatAmount of ParseAmount, 0 for text that is no number); 0
// when even that is too large for a count of cents.
std::int64_t CentsOf(std::string_view text);

// Adds `cents` to `sum`, stopping at the largest or smallest count instead of running over,
// which only sums of hand-edited files could reach.
void AddCents(std::int64_t& sum, std::int64_t cents);

// Whole cents as a two-decimal text: "1234.50", "0.07", "-3.00".
std::string FormatCents(std::int64_t cents);

// A typed price as a page prints it: a plain decimal (digits with an optional point and
// fraction, an optional leading "-", leading blanks passed over) with at least two decimals
// and a digit before its point, formed from its own digits ("1234.5" gives "1234.50", "15"
// gives "15.00", ".33" gives "0.33", "0.015" stays); any other text stays as typed.
std::string PriceForPage(std::string_view typed);

}  // namespace tw
