// Calendar days: which texts read as a day, the texts the program writes, and day arithmetic
// across months, leap days and centuries.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "model/CalendarDate.h"

namespace tw {

// Stands in tw itself, beside CalendarDate's own namespace members, because GoogleTest finds
// PrintTo through the namespace of the type. Inside the unnamed namespace below it would not be
// found for this type.
void PrintTo(const CalendarDate& date, std::ostream* out) {
    *out << date.Year << "-" << date.Month << "-" << date.Day;
}

namespace {

struct DateTextCase {
    const char* Text;
    std::optional<CalendarDate> Read;  // nothing: not a date
};

// Shows a case by its text alone. Without this GoogleTest would print the bytes of the struct,
// pointer included.
void PrintTo(const DateTextCase& c, std::ostream* out) {
    *out << '"' << c.Text << '"';
}

class IsoDates : public testing::TestWithParam<DateTextCase> {};

// Compares the whole optional, so a refused text must give nothing at all and not some default
// day.
TEST_P(IsoDates, ReadOnlyAsARealDayInExactlyFourTwoTwoDigits) {
    EXPECT_EQ(ReadIsoDate(GetParam().Text), GetParam().Read);
}

// The refused texts each break one rule: a day the month lacks, a month or year of zero, a missing
// digit, a space at either end, another separator. "2027-01-+3" has the right length but a sign
// where a digit belongs.
INSTANTIATE_TEST_SUITE_P(
    Table, IsoDates,
    testing::Values(
        DateTextCase{"2027-01-03", CalendarDate{2027, 1, 3}},
        DateTextCase{"2024-02-29", CalendarDate{2024, 2, 29}},  // a leap year
        DateTextCase{"2000-02-29", CalendarDate{2000, 2, 29}},  // divisible by 400
        DateTextCase{"2027-02-29", std::nullopt},
        DateTextCase{"1900-02-29", std::nullopt},  // a century, not by 400
        DateTextCase{"2027-04-31", std::nullopt},
        DateTextCase{"2027-12-31", CalendarDate{2027, 12, 31}},
        DateTextCase{"2027-13-01", std::nullopt}, DateTextCase{"2027-00-10", std::nullopt},
        DateTextCase{"2027-01-00", std::nullopt}, DateTextCase{"0000-01-01", std::nullopt},
        DateTextCase{"2027-1-03", std::nullopt}, DateTextCase{" 2027-01-03", std::nullopt},
        DateTextCase{"2027-01-03 ", std::nullopt}, DateTextCase{"2027/01/03", std::nullopt},
        DateTextCase{"2027-01-+3", std::nullopt}, DateTextCase{"", std::nullopt},
        DateTextCase{"01/03/27", std::nullopt}));

class InvoiceDates : public testing::TestWithParam<DateTextCase> {};

// Two-digit years are added to 2000, so "12/31/99" is 2099 and not 1999; an earlier century needs
// all four digits. A three-digit year such as "027" is refused.
TEST_P(InvoiceDates, ReadOnlyAsMonthDayYearOfARealDayTwoDigitYearsIn2000s) {
    EXPECT_EQ(ReadInvoiceDate(GetParam().Text), GetParam().Read);
}

INSTANTIATE_TEST_SUITE_P(
    Table, InvoiceDates,
    testing::Values(DateTextCase{"01/03/27", CalendarDate{2027, 1, 3}},
                    DateTextCase{"12/31/99", CalendarDate{2099, 12, 31}},  // yy is always 20yy
                    DateTextCase{"01/03/1994", CalendarDate{1994, 1, 3}},
                    DateTextCase{"02/29/24", CalendarDate{2024, 2, 29}},
                    DateTextCase{"02/29/25", std::nullopt},
                    DateTextCase{"02/29/2000", CalendarDate{2000, 2, 29}},
                    DateTextCase{"02/29/1900", std::nullopt},
                    DateTextCase{"13/01/27", std::nullopt}, DateTextCase{"04/31/27", std::nullopt},
                    DateTextCase{"1/03/27", std::nullopt}, DateTextCase{"01/3/27", std::nullopt},
                    DateTextCase{"01/03/027", std::nullopt}, DateTextCase{"01-03-27", std::nullopt},
                    DateTextCase{" 01/03/27", std::nullopt},
                    DateTextCase{"01/03/27 ", std::nullopt}, DateTextCase{"00/10/27", std::nullopt},
                    DateTextCase{"2027-01-03", std::nullopt}, DateTextCase{"", std::nullopt}));

TEST(CalendarDateTexts, IsoAndInvoiceTextsAreWrittenWithLeadingZeros) {
    EXPECT_EQ(IsoDateText({2027, 1, 3}), "2027-01-03");
    // A year below 1000 is padded to four digits, the width that ReadIsoDate insists on.
    EXPECT_EQ(IsoDateText({987, 12, 9}), "0987-12-09");
    EXPECT_EQ(InvoiceDateText({2027, 1, 3}), "01/03/27");
    // The century is lost here: "11/30/00" would read back as the year 2000. Reading back gives
    // the same day only for 2000 to 2099, which is why the dates below lie in that span.
    EXPECT_EQ(InvoiceDateText({2100, 11, 30}), "11/30/00");
    // What is written reads back as the same day.
    for (CalendarDate date : {CalendarDate{2024, 2, 29}, CalendarDate{2031, 10, 1}})
        EXPECT_EQ(ReadInvoiceDate(InvoiceDateText(date)), date);
}

struct DaysCase {
    CalendarDate From;
    int Days;
    CalendarDate To;
};

// Prints a case as its start and its step, for example "2027-1-3 + 30", with the date written by
// the PrintTo for CalendarDate.
void PrintTo(const DaysCase& c, std::ostream* out) {
    PrintTo(c.From, out);
    *out << " + " << c.Days;
}

class DayArithmetic : public testing::TestWithParam<DaysCase> {};

// Each row is checked three ways: forward, as a difference, and backward from the result. A row
// with a positive step therefore also tests subtraction across the same month or leap day.
TEST_P(DayArithmetic, AddDaysAndDaysFromAgree) {
    const DaysCase& c = GetParam();
    EXPECT_EQ(AddDays(c.From, c.Days), c.To);
    EXPECT_EQ(DaysFrom(c.From, c.To), c.Days);
    EXPECT_EQ(AddDays(c.To, -c.Days), c.From);
}

// From 2028-01-03 the leap day makes the year 366 days long, so 365 days end one day short, on
// 2029-01-02. From 1899-12-31, January and February 1900 take 31 + 28 = 59 days, and two more
// reach 03-02. The last row spans 400 years: 400 x 365 + 97 leap days = 146097.
INSTANTIATE_TEST_SUITE_P(
    Table, DayArithmetic,
    testing::Values(
        DaysCase{{2027, 1, 3}, 0, {2027, 1, 3}}, DaysCase{{2027, 1, 31}, 1, {2027, 2, 1}},
        DaysCase{{2027, 2, 28}, 1, {2027, 3, 1}}, DaysCase{{2024, 2, 28}, 1, {2024, 2, 29}},
        DaysCase{{2026, 12, 31}, 1, {2027, 1, 1}}, DaysCase{{2027, 1, 3}, 30, {2027, 2, 2}},
        DaysCase{{2027, 1, 3}, 365, {2028, 1, 3}},
        DaysCase{{2028, 1, 3}, 365, {2029, 1, 2}},   // over 2028-02-29
        DaysCase{{1899, 12, 31}, 61, {1900, 3, 2}},  // 1900 has no 02-29
        DaysCase{{1970, 1, 1}, -1, {1969, 12, 31}}, DaysCase{{2000, 1, 1}, 146097, {2400, 1, 1}}));

// The later date has the smaller month or day in the first two checks, so the year must be
// compared before the month, and the month before the day.
TEST(CalendarDateOrder, EarlierDaysCompareLess) {
    EXPECT_LT((CalendarDate{2026, 12, 31}), (CalendarDate{2027, 1, 1}));
    EXPECT_LT((CalendarDate{2027, 1, 31}), (CalendarDate{2027, 2, 1}));
    EXPECT_EQ((CalendarDate{2027, 2, 1}), (CalendarDate{2027, 2, 1}));
}

}  // namespace
}  // namespace tw
