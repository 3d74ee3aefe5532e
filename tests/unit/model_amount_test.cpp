// The conversions between amounts, quantities, whole numbers, dates and their texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "model/Amount.h"

namespace tw {
namespace {

struct FormatCase {
    Amount Value;
    const char* Text;
};

TEST(FormatAmount, TwoDecimalsCutAtTwelveDigitsThenRoundedHalfUp) {
    const FormatCase cases[] = {
        {0.0, "0.00"},       {-0.0, "0.00"},
        {1234.5, "1234.50"}, {7, "7.00"},
        {0.1, "0.10"},       {0.125, "0.13"},  // an exact half rounds away from zero
        {-0.125, "-0.13"},   {0.005, "0.01"},
        {0.004, "0.00"},     {-0.001, "-0.00"},  // a negative amount keeps its sign even at 0.00
        {-3.5, "-3.50"},     {9.996, "10.00"},   // the carry runs through every digit
        {99.995, "100.00"},  {2.675, "2.67"},    // its nearest double lies just below 2.675
        {3 * 1.333, "4.00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatAmount(c.Value), c.Text) << "value " << c.Value;
    }
}

TEST(FormatAmount, AmountsOfAThousandMillionAndMoreKeepTheirCents) {
    const FormatCase cases[] = {
        {999999999.995, "1000000000.00"},
        {1e9, "1000000000.00"},
        {-1e9, "-1000000000.00"},
        {1e9 * 1.10, "1100000000.00"},
        {1234567890.12, "1234567890.12"},  // held as 1234567890.1199998...
        {1234567890.125, "1234567890.13"},
        {-1234567890.125, "-1234567890.13"},
        {12345678901.235, "12345678901.24"},
        {4294967296.5, "4294967296.50"},
        {123456789012345.0, "123456789012345.00"},
        {12345678901234.56, "12345678901234.56"},
        {1e20, "100000000000000000000.00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatAmount(c.Value), c.Text) << "value " << c.Value;
    }
    // No exponent and none of the binary digits past the seventeenth.
    EXPECT_EQ(FormatAmount(1e300), "1" + std::string(300, '0') + ".00");
    EXPECT_EQ(FormatAmount(-1.5e300), "-15" + std::string(299, '0') + ".00");
}

TEST(FormatAmount, TinyAmountsAreZero) {
    EXPECT_EQ(FormatAmount(1e-300), "0.00");
    EXPECT_EQ(FormatAmount(-5e-324), "-0.00");
}

struct ParseAmountCase {
    const char* Text;
    Amount Value;
};

TEST(ParseAmount, AcceptsOnlyTheWholeNumberSyntax) {
    const ParseAmountCase cases[] =
        {
            {"12.50", 12.5},    {"  12.50", 12.5}, {"12.50 ", 0}, {"$12.50", 0},
            {"1,250.00", 0},    {"12.5%", 0},      {"", 0},       {"   ", 0},
            {"\t12.50", 0},  // only the space is skipped
            {".5", 0.5},        {"5.", 5},         {".", 0},      {"-.", 0},
            {"-", 0},           {"1E2", 100},      {"1e2", 100},  {"2.5E-1", 0.25},
            {"1E+63", 1e63},    {"1E-63", 1e-63},  {"1E64", 0},   {"1E-64", 0},
            {"1E", 0},          {"1E+", 0},        {"E2", 0},     {"-3", -3},
            {"+3", 3},          {"- 3", 0},        {"1.2.3", 0},  {"0.07", 0.07},
            {"0.0825", 0.0825}, {"1.333", 1.333},  {"007", 7},
        };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseAmount(c.Text), c.Value) << "text \"" << c.Text << "\"";
    }
}

TEST(ParseAmount, ANumberBeyondTheRangeOfAnAmountIsZero) {
    EXPECT_EQ(ParseAmount(std::string(400, '9')), 0);
    EXPECT_EQ(ParseAmount(std::string(300, '9') + "E63"), 0);
}

// A zero from a number and a zero from a bad text, told apart; every value as ParseAmount's.
TEST(ReadAmount, TellsANumberFromATextThatDoesNotRead) {
    const std::pair<std::string, bool> cases[] = {
        {"0", true},       {"0.00", true},
        {"-0", true},      {"  12.50", true},
        {".5", true},      {"5.", true},
        {"1E-63", true},   {"-3", true},
        {"12.50 ", false}, {"$12.50", false},
        {"$24.99", false}, {"1,250.00", false},
        {"12,50", false},  {"8.25%", false},
        {"", false},       {"   ", false},
        {".", false},      {"-.", false},
        {"1E64", false},   {"1E", false},
        {"K500", false},   {std::string(400, '9'), false},
    };
    for (const auto& [text, reads] : cases) {
        Amount value = 12345;
        EXPECT_EQ(ReadAmount(text, value), reads) << "text \"" << text << "\"";
        EXPECT_EQ(value, reads ? ParseAmount(text) : 12345) << "text \"" << text << "\"";
    }
}

TEST(IsTaxRate, FromZeroToBelowOne) {
    for (Amount rate : {0.0, -0.0, 0.0825, 0.07, 0.9999}) EXPECT_TRUE(IsTaxRate(rate)) << rate;
    for (Amount rate : {-0.0001, -0.05, 1.0, 1.5, 8.25}) EXPECT_FALSE(IsTaxRate(rate)) << rate;
}

struct ParseQuantityCase {
    const char* Text;
    Quantity Value;
};

TEST(ParseQuantity, DecimalDigitsThatFitInThirtyTwoBits) {
    const ParseQuantityCase cases[] = {
        {"5", 5},
        {" 5", 5},
        {"5 ", 0},
        {"5.0", 0},
        {"-2", -2},
        {"+7", 7},
        {"$10", 0},  // a price typed into the quantity is no number
        {"$ff", 0},
        {"$FF", 0},
        {"-$10", 0},
        {" $5", 0},
        {"", 0},
        {"  ", 0},
        {"$", 0},
        {"-", 0},
        {"$g", 0},
        {"0x10", 0},
        {"1e2", 0},
        {"\t5", 0},
        {"40000", 40000},  // no 16-bit wrap
        {"32768", 32768},
        {"-32769", -32769},
        {"2147483647", 2147483647},
        {"2147483648", 0},
        {"-2147483648", -2147483647 - 1},
        {"-2147483649", 0},
        {"$7FFFFFFF", 0},
        {"99999999999999999999999", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseQuantity(c.Text), c.Value) << "text \"" << c.Text << "\"";
    }
}

struct WholeNumberCase {
    const char* Text;
    bool Valid;
    std::int64_t Value;
};

TEST(ParseWholeNumber, SixtyFourBitsAndNoWrap) {
    const WholeNumberCase cases[] = {
        {"41", true, 41},
        {"  41", true, 41},
        {"41 ", false, 0},
        {"32767", true, 32767},
        {"32768", true, 32768},
        {"4294967296", true, 4294967296},
        {"9223372036854775807", true, INT64_MAX},
        {"9223372036854775808", false, 0},
        {"-9223372036854775808", true, INT64_MIN},
        {"-9223372036854775809", false, 0},
        {"$10", true, 16},
        {"", false, 0},
        {"abc", false, 0},
        {"4.1", false, 0},
    };
    for (const auto& c : cases) {
        std::int64_t value = -12345;
        EXPECT_EQ(ParseWholeNumber(c.Text, value), c.Valid) << "text \"" << c.Text << "\"";
        if (c.Valid) {
            EXPECT_EQ(value, c.Value) << "text \"" << c.Text << "\"";
        }
    }
}

struct TodayCase {
    int Year;
    int Month;
    int Day;
    const char* Text;
};

TEST(FormatTodayText, MonthDayYearWithTheCenturyDropped) {
    const TodayCase cases[] = {
        {1994, 3, 5, "03/05/94"},
        {2000, 12, 31, "12/31/00"},
        {2005, 1, 9, "01/09/05"},
        {2026, 10, 22, "10/22/26"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatTodayText(c.Year, c.Month, c.Day), c.Text);
    }
}

}  // namespace
}  // namespace tw
