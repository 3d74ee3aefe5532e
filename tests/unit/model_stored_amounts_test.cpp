// Amounts read from their stored texts digit by digit: two-decimal texts as whole cents, sums
// written back, and a typed price as the printed page shows it, each a table of texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

#include "model/StoredAmounts.h"

namespace tw {
namespace {

struct CentsCase {
    const char* Name;
    std::string Text;
    bool Reads;
    std::int64_t Cents;  // when it reads
};
void PrintTo(const CentsCase& c, std::ostream* out) {
    *out << c.Name;
}

class ReadCentsTest : public ::testing::TestWithParam<CentsCase> {};

TEST_P(ReadCentsTest, ReadsPlainAmountsOfAtMostTwoDecimals) {
    const CentsCase& c = GetParam();
    std::int64_t cents = -1;
    EXPECT_EQ(ReadCents(c.Text, cents), c.Reads);
    EXPECT_EQ(cents, c.Reads ? c.Cents : -1) << "a text that does not read leaves the count";
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ReadCentsTest,
    ::testing::Values(
        CentsCase{"TwoDecimals", "12.50", true, 1250}, CentsCase{"OneDecimal", "1.5", true, 150},
        CentsCase{"NoDecimals", "15", true, 1500}, CentsCase{"NoWholeDigits", ".33", true, 33},
        CentsCase{"PointWithoutDecimals", "3.", true, 300},
        CentsCase{"Negative", "-0.75", true, -75}, CentsCase{"LeadingBlanks", "   8.25", true, 825},
        CentsCase{"LargestColumn", "999999999999.99", true, 99999999999999},
        CentsCase{"SixteenWholeDigits", "9999999999999999", true, 999999999999999900},
        CentsCase{"SeventeenWholeDigits", "99999999999999999", false, 0},
        CentsCase{"ThreeDecimals", "0.015", false, 0}, CentsCase{"Empty", "", false, 0},
        CentsCase{"PointAlone", ".", false, 0}, CentsCase{"Dollar", "$ 1.00", false, 0},
        CentsCase{"Exponent", "1e2", false, 0}, CentsCase{"TrailingBlank", "1.00 ", false, 0},
        CentsCase{"Word", "abc", false, 0}),
    [](const ::testing::TestParamInfo<CentsCase>& info) { return info.param.Name; });

TEST(CentsOf, OtherTextsCountAsTheProgramWritesTheirAmount) {
    EXPECT_EQ(CentsOf("12.50"), 1250);
    EXPECT_EQ(CentsOf("1e2"), 10000);
    EXPECT_EQ(CentsOf("0.016"), 2);
    EXPECT_EQ(CentsOf("abc"), 0);
    EXPECT_EQ(CentsOf(""), 0);
    EXPECT_EQ(CentsOf("1e60"), 0) << "beyond any count of cents";
}

TEST(FormatCents, WritesTwoDecimals) {
    EXPECT_EQ(FormatCents(0), "0.00");
    EXPECT_EQ(FormatCents(7), "0.07");
    EXPECT_EQ(FormatCents(123450), "1234.50");
    EXPECT_EQ(FormatCents(-300), "-3.00");
    EXPECT_EQ(FormatCents(-5), "-0.05");
    EXPECT_EQ(FormatCents(9999999999999900), "99999999999999.00");
    EXPECT_EQ(FormatCents(std::numeric_limits<std::int64_t>::min()), "-92233720368547758.08");
}

TEST(AddCents, StopsAtTheEndsOfTheCount) {
    constexpr std::int64_t Most = std::numeric_limits<std::int64_t>::max();
    std::int64_t sum = 5;
    AddCents(sum, -7);
    EXPECT_EQ(sum, -2);
    sum = Most - 1;
    AddCents(sum, 99999999999999999);
    EXPECT_EQ(sum, Most);
    sum = -Most;
    AddCents(sum, -99999999999999999);
    EXPECT_EQ(sum, std::numeric_limits<std::int64_t>::min());
}

struct PriceCase {
    const char* Name;
    std::string Typed;
    std::string Shown;
};
void PrintTo(const PriceCase& c, std::ostream* out) {
    *out << c.Name;
}

class PriceForPageTest : public ::testing::TestWithParam<PriceCase> {};

TEST_P(PriceForPageTest, ShowsAtLeastTwoDecimalsFromTheTypedDigits) {
    EXPECT_EQ(PriceForPage(GetParam().Typed), GetParam().Shown);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PriceForPageTest,
    ::testing::Values(
        PriceCase{"OneDecimal", "1234.5", "1234.50"}, PriceCase{"Whole", "15", "15.00"},
        PriceCase{"NoWholeDigits", ".33", "0.33"}, PriceCase{"ThreeDecimalsStay", "0.015", "0.015"},
        PriceCase{"TwoDecimalsStay", "2.50", "2.50"},
        PriceCase{"PointWithoutDecimals", "7.", "7.00"}, PriceCase{"Negative", "-.5", "-0.50"},
        PriceCase{"LeadingBlanksPassedOver", "  3", "3.00"},
        PriceCase{"DigitsBeyondADoubleKept", "12345678901234567.1", "12345678901234567.10"},
        PriceCase{"ExponentAsTyped", "1e2", "1e2"}, PriceCase{"DollarAsTyped", "$24.99", "$24.99"},
        PriceCase{"EmptyStaysEmpty", "", ""}),
    [](const ::testing::TestParamInfo<PriceCase>& info) { return info.param.Name; });

}  // namespace
}  // namespace tw
