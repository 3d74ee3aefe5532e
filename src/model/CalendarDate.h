// A day of the calendar, and the two ways the program writes one: ISO "2027-01-03" in the
// receivables journal and its modes, and "01/03/27" on an invoice. Only real days read.
// Not responsible for today's date (Host::Today) nor for how an invoice's date is entered.
#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace tw {

struct CalendarDate {
    int Year = 0;
    int Month = 0;
    int Day = 0;
    auto operator<=>(const CalendarDate&) const = default;
};

// Whether the date is a real day of the proleptic Gregorian calendar, years 1 to 9999.
bool IsRealDate(CalendarDate date);

// Exactly "YYYY-MM-DD", four, two and two digits, a real day.
std::optional<CalendarDate> ReadIsoDate(std::string_view text);

// "mm/dd/yy" or "mm/dd/yyyy", two digits each for the month and the day, a two-digit year
// being 20yy; a real day. No blank or other character around it.
std::optional<CalendarDate> ReadInvoiceDate(std::string_view text);

// "2027-01-03".
std::string IsoDateText(CalendarDate date);

// "01/03/27", as the program writes today's date on a new invoice.
std::string InvoiceDateText(CalendarDate date);

// The day `days` calendar days after `date` (before it when negative).
CalendarDate AddDays(CalendarDate date, int days);

// `to` less `from` in days.
int DaysFrom(CalendarDate from, CalendarDate to);

}  // namespace tw
