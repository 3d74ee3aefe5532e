/*
 * Reads, checks, writes and counts calendar days. Both readers turn their digit groups into
 * numbers with DigitsValue, whose -1 for bad text is no valid year, month or day, so RealOrNothing
 * rejects it along with dates such as 02/30. Day arithmetic turns a date into a serial day number
 * with DayNumber and back with DateOfDayNumber, so month ends and leap years need no handling in
 * AddDays or DaysFrom.
 */
#include "model/CalendarDate.h"

#include <cstdint>

#include "model/Amount.h"

namespace tw {

namespace {

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// The digits of `text` as a number; -1 when it holds anything else or nothing.
int DigitsValue(std::string_view text) {
    if (text.empty())
        return -1;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<CalendarDate> RealOrNothing(CalendarDate date) {
    if (!IsRealDate(date))
        return std::nullopt;
    return date;
}

// Days since 1970-01-01 of a day of the proleptic Gregorian calendar, and back (the
// era-based conversion: 400 years are always 146097 days).
std::int64_t DayNumber(CalendarDate date) {
    // The year is counted from March, so January and February belong to the year before and the
    // leap day falls at its end.
    const std::int64_t year = date.Year - (date.Month <= 2 ? 1 : 0);
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t month = date.Month;
    // March 1 is day 0 and January 1 is day 306: (153 * 10 + 2) / 5 + 1 - 1.
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + date.Day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

CalendarDate DateOfDayNumber(std::int64_t number) {
    number += 719468;
    // Division truncates toward zero, so a negative count is moved down first to land in the era
    // below: -1 gives era -1, not 0.
    const std::int64_t era = (number >= 0 ? number : number - 146096) / 146097;
    const std::int64_t dayOfEra = number - era * 146097;
    // Leap days are taken out before dividing by 365; the last day of an era, 146096, gives
    // (146096 - 100 + 4 - 1) / 365 = 399 and so stays in the era's last year.
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t shifted = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * shifted + 2) / 5 + 1);
    const int month = static_cast<int>(shifted < 10 ? shifted + 3 : shifted - 9);
    const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

std::string TwoDigits(int value) {
    return {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

}  // namespace

bool IsRealDate(CalendarDate date) {
    // The month is checked before DaysInMonth, which uses it as a table index.
    return date.Year >= 1 && date.Year <= 9999 && date.Month >= 1 && date.Month <= 12 &&
           date.Day >= 1 && date.Day <= DaysInMonth(date.Year, date.Month);
}

std::optional<CalendarDate> ReadIsoDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    return RealOrNothing({DigitsValue(text.substr(0, 4)), DigitsValue(text.substr(5, 2)),
                          DigitsValue(text.substr(8, 2))});
}

std::optional<CalendarDate> ReadInvoiceDate(std::string_view text) {
    if ((text.size() != 8 && text.size() != 10) || text[2] != '/' || text[5] != '/')
        return std::nullopt;
    int year = DigitsValue(text.substr(6));
    // A failed read stays -1 here; adding 2000 would turn it into the valid year 1999.
    if (year >= 0 && text.size() == 8)
        year += 2000;
    return RealOrNothing({year, DigitsValue(text.substr(0, 2)), DigitsValue(text.substr(3, 2))});
}

std::string IsoDateText(CalendarDate date) {
    return TwoDigits(date.Year / 100) + TwoDigits(date.Year % 100) + "-" + TwoDigits(date.Month) +
           "-" + TwoDigits(date.Day);
}

std::string InvoiceDateText(CalendarDate date) {
    return FormatTodayText(date.Year, date.Month, date.Day);
}

CalendarDate AddDays(CalendarDate date, int days) {
    return DateOfDayNumber(DayNumber(date) + days);
}

int DaysFrom(CalendarDate from, CalendarDate to) {
    return static_cast<int>(DayNumber(to) - DayNumber(from));
}

}  // namespace tw
