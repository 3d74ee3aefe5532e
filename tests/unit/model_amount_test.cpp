// The conversions between amounts, quantities, whole numbers, dates and their texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <utility>

#include "model/Amount.h"
#include "support/AmountPrinting.h"

namespace tw {
namespace {

// Units of 10^-12 in a whole, to write a table's exact values.
constexpr std::int64_t W = 1'000'000'000'000;

struct FormatCase {
    const char* Text;  // read exactly by ParseAmount
    const char* Formatted;
};

TEST(FormatAmount, TwoDecimalsAnExactHalfRoundedAwayFromZero) {
    // The sign follows the stored value, not the text: "-0" reads as plain zero and loses its
    // minus, while "-0.001" is below zero and keeps it although its digits round to 0.00.
    const FormatCase cases[] = {
        {"0", "0.00"},
        {"-0", "0.00"},
        {"1234.5", "1234.50"},
        {"7", "7.00"},
        {"0.1", "0.10"},
        {"0.125", "0.13"},  // an exact half rounds away from zero
        {"-0.125", "-0.13"},
        {"0.005", "0.01"},
        {"2.675", "2.68"},
        {"1.005", "1.01"},  // halves that no double holds exactly
        {"0.004999999999", "0.00"},
        {"-0.001", "-0.00"},  // a negative amount keeps its sign even at 0.00
        {"-0.000000000001", "-0.00"},
        {"-3.5", "-3.50"},
        {"9.996", "10.00"},  // the carry runs through every digit
        {"99.995", "100.00"},
        {"1234567890.12", "1234567890.12"},
        {"1234567890.125", "1234567890.13"},
        {"-1234567890.125", "-1234567890.13"},
        {"123456789012.345678", "123456789012.35"},  // eighteen digits, every one counts
        {"999999999999.995", "1000000000000.00"},
    };
    for (const auto& c : cases) {
        Amount value;
        // An assertion, so that a text that does not read stops the test instead of having some
        // other value formatted.
        ASSERT_TRUE(ReadAmount(c.Text, value)) << c.Text;
        EXPECT_EQ(FormatAmount(value), c.Formatted) << "value " << c.Text;
    }
}

TEST(FormatAmount, SumsAndProductsBeyondATextKeepEveryDigitAndNoExponent) {
    // 2^31 - 1 times the largest price a text gives.
    const Amount largest = ParseAmount("999999999999.999999");
    // The exact product is 2147483647000000000000 - 2147.483647 = 2147483646999999997852.516353,
    // which rounds to .52. It has far more digits than a double can hold.
    EXPECT_EQ(FormatAmount(2147483647 * largest), "2147483646999999997852.52");
    EXPECT_EQ(FormatAmount(-2147483647 * largest), "-2147483646999999997852.52");
    // A sum that would run over stops at the largest count.
    const auto most = static_cast<Amount::Units>(~static_cast<unsigned __int128>(0) >> 1);
    // `most` is 2^127 - 1, so its half rounded down, plus one, is 2^126. Two of these make 2^127,
    // one more than the largest count, which is the smallest overrun there is.
    const Amount half = Amount::FromUnits(most / 2 + 1);
    EXPECT_EQ(half + half, Amount::FromUnits(most));
    // The negative side stops at -most and not at -2^127, so the range is symmetric. The third
    // subtraction starts from that end and must stay there.
    EXPECT_EQ(-half - half - half, Amount::FromUnits(-most));
}

TEST(Amount, ProductsAreRoundedOnceToCentsAnExactHalfAwayFromZero) {
    // The third text is the product after rounding. 0.01 x 0.5 is exactly half a cent and goes up
    // to 0.01, while 0.01 x 0.499999999999 falls just short and gives 0.00.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"20.00", "0.08875", "1.78"},  // 1.775
        {"10.25", "0.06", "0.62"},     // 0.615
        {"-10.25", "0.06", "-0.62"},
        {"0.01", "0.5", "0.01"},
        {"0.01", "0.499999999999", "0.00"},
        {"1000000000.00", "0.999999999999", "1000000000.00"},
        {"0", "0.0825", "0.00"},
        {"12.34", "0", "0.00"},
        {"123456789012.34", "0.123456789012", "15241578753.20"},
    };
    for (const auto& [a, b, product] : cases) {
        EXPECT_EQ(FormatAmount(ProductInCents(ParseAmount(a), ParseAmount(b))), product)
            << a << " x " << b;
        // The order of the factors must not matter, so every pair is multiplied both ways.
        EXPECT_EQ(ProductInCents(ParseAmount(a), ParseAmount(b)),
                  ProductInCents(ParseAmount(b), ParseAmount(a)));
    }
    // Quantity times price, exact before it is rounded.
    for (const auto& [quantity, total] : {std::pair{1, "0.02"}, {3, "0.05"}, {7, "0.11"}}) {
        // The price of 0.015 has to stay unrounded until it is multiplied: 3 x 0.015 = 0.045 gives
        // 0.05, and 7 x 0.015 = 0.105 gives 0.11. Rounding the price to 0.02 first would give 0.06
        // and 0.14.
        EXPECT_EQ(FormatAmount(quantity * ParseAmount("0.015")), total) << quantity;
        // RoundedToCents has to agree with the rounding in FormatAmount, or a stored total would
        // differ from the printed one.
        EXPECT_EQ((quantity * ParseAmount("0.015")).RoundedToCents(), ParseAmount(total));
    }
    // 0.015 is one and a half cents, exactly between two cents, on either side of zero. 0.0151 is
    // just past the middle and does not count.
    EXPECT_TRUE(ParseAmount("0.015").OnHalfCent());
    EXPECT_TRUE(ParseAmount("-0.015").OnHalfCent());
    EXPECT_FALSE(ParseAmount("0.0151").OnHalfCent());
}

// Reads is kept apart from Units because a zero count alone cannot tell "0" from a text that is
// refused. Text is a std::string since some cases are built at 400 characters and more.
struct ParseAmountCase {
    std::string Text;
    bool Reads;
    Amount::Units Units;  // of 10^-12, when it reads
};

// A zero from a number and a zero from a bad text told apart, every value exact.
TEST(ReadAmount, TheGrammarExactToTwelveDecimalsEighteenDigitsAndBelowATrillion) {
    // Counts are multiplied before they are divided, so 1250 * W / 100 stays exact. Where a
    // product would overrun 64 bits, as 999999999999 * W does, the first factor is turned into
    // Amount::Units. In 100000000000000001e-7 the exponent leaves 12 - 7 = 5 places, hence the
    // factor 100000.
    const ParseAmountCase cases[] = {
        {"12.50", true, 1250 * W / 100},
        {"  12.50", true, 1250 * W / 100},
        {"12.50 ", false, 0},
        {"$12.50", false, 0},
        {"1,250.00", false, 0},
        {"12.5%", false, 0},
        {"", false, 0},
        {"   ", false, 0},
        {"\t12.50", false, 0},  // only the space is skipped
        {".5", true, W / 2},
        {"5.", true, 5 * W},
        {".", false, 0},
        {"-.", false, 0},
        {"-", false, 0},
        {"0", true, 0},
        {"-0", true, 0},
        {"0.00", true, 0},
        {"1E2", true, 100 * W},
        {"1e2", true, 100 * W},
        {"2.5E-1", true, W / 4},
        {"1E", false, 0},
        {"1E+", false, 0},
        {"E2", false, 0},
        {"-3", true, -3 * W},
        {"+3", true, 3 * W},
        {"- 3", false, 0},
        {"1.2.3", false, 0},
        {"0.0825", true, 825 * W / 10000},
        {"007", true, 7 * W},
        {"K500", false, 0},
        // The reach of an exact amount.
        {"0.000000000001", true, 1},
        {"1e-12", true, 1},
        {"0.0000000000010", true, 1},  // a zero past the twelfth place is no digit of it
        {"0.0000000000001", false, 0},
        {"1e-13", false, 0},
        {"999999.999999999999", true, 999999 * W + 999999999999},  // eighteen digits
        {"999999.9999999999999", false, 0},                        // nineteen
        {"1234567890123456789e-7", false, 0},
        {"100.05", true, 10005 * W / 100},  // zeros inside the digits are digits
        {"100000000000000001e-7", true, Amount::Units(100000000000000001) * 100000},
        {"1000000000000000001e-7", false, 0},  // nineteen, zeros inside
        {"1000000000000000000000e-10", true,
         Amount::Units(100000000000) * W},  // trailing zeros are none
        {"999999999999", true, Amount::Units(999999999999) * W},
        {"1000000000000", false, 0},
        {"1E12", false, 0},
        {"-1E12", false, 0},
        {"0E63", true, 0},
        {"1E+63", false, 0},
        {"1E-63", false, 0},
        {"1E64", false, 0},
        {std::string(400, '9'), false, 0},
        {std::string(400, '0') + "1", true, W},
        {"0." + std::string(400, '0'), true, 0},
    };
    for (const auto& c : cases) {
        // Starts from a value that no case gives, so that a refused text which still changes the
        // result is noticed.
        Amount value = ParseAmount("12345");
        EXPECT_EQ(ReadAmount(c.Text, value), c.Reads) << "text \"" << c.Text << "\"";
        // ParseAmount has no way to report a refusal and gives zero instead; a caller that must
        // tell the two apart needs ReadAmount.
        EXPECT_EQ(ParseAmount(c.Text), c.Reads ? value : Amount()) << "text \"" << c.Text << "\"";
        // After a refusal ReadAmount has to leave the caller's value as it was.
        const Amount expected = c.Reads ? Amount::FromUnits(c.Units) : ParseAmount("12345");
        EXPECT_EQ(value, expected) << "text \"" << c.Text << "\"";
    }
}

TEST(IsTaxRate, FromZeroToBelowOne) {
    // Zero is a valid rate, and the last one is the largest that twelve decimals can hold below 1.
    for (const char* rate : {"0", "-0", "0.0825", "0.07", "0.999999999999"})
        EXPECT_TRUE(IsTaxRate(ParseAmount(rate))) << rate;
    // Begins with the smallest step below zero. A percentage such as 8.25 is refused, since the
    // rate is a fraction: 0.0825.
    for (const char* rate : {"-0.000000000001", "-0.05", "1", "1.5", "8.25"})
        EXPECT_FALSE(IsTaxRate(ParseAmount(rate))) << rate;
}

// There is no flag for success: ParseQuantity gives 0 for a text it cannot read, the same as for a
// real zero.
struct ParseQuantityCase {
    const char* Text;
    Quantity Value;
};

TEST(ParseQuantity, DecimalDigitsThatFitInThirtyTwoBits) {
    // Leading spaces are skipped, but a trailing space or a tab is refused. The lowest value is
    // written as -2147483647 - 1 because 2147483648 alone does not fit in an int. One step past
    // either end gives 0 and does not wrap.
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
    // 4294967296 is 2^32, which would turn into 0 if it passed through 32 bits. Unlike
    // ParseQuantity, this function takes "$10" as hexadecimal, giving 16.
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
        // The number is compared only when the text reads; what a refusal leaves in `value` is not
        // fixed here.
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
    // The year is cut to its last two digits and padded, so 2000 becomes "00" and 2005 becomes
    // "05".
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
