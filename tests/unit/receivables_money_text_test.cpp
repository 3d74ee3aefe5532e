// Money as a user types it for a payment, and amounts grouped in thousands.
#include <gtest/gtest.h>

#include <ostream>

#include "receivables/MoneyText.h"
#include "support/AmountPrinting.h"

namespace tw {
namespace {

// Checks two conversions of money: typed text into an Amount, and an Amount into text with commas.
// The table pairs each typed text with the two-decimal text expected back, or with nullptr for a
// refusal, and one test body handles both outcomes. The largest text accepted here is
// 999999999999.99. Blanks around a number are dropped, but a blank inside it makes the text
// refused.
struct TypedCase {
    const char* Text;
    const char* Read;  // the amount's two-decimal text, nullptr when the text is refused
};

void PrintTo(const TypedCase& c, std::ostream* out) {
    *out << '"' << c.Text << '"';
}

class TypedMoney : public testing::TestWithParam<TypedCase> {};

TEST_P(TypedMoney, AboveZeroAtMostTwoDecimalsNoSignExponentOrGrouping) {
    const TypedCase& c = GetParam();
    // An amount that no case expects, so a refused text that still changed the value would be
    // noticed.
    Amount value = Amount::FromCents(777);
    const bool read = ReadMoneyTyped(c.Text, value);
    if (c.Read == nullptr) {
        EXPECT_FALSE(read);
        EXPECT_EQ(value, Amount::FromCents(777)) << "a refused text leaves the value";
    } else {
        // Ends the test on a wrong refusal, since the value would still be 7.77 and the comparison
        // would mean nothing.
        ASSERT_TRUE(read);
        EXPECT_EQ(FormatAmount(value), c.Read);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, TypedMoney,
                         testing::Values(TypedCase{"12", "12.00"}, TypedCase{"12.5", "12.50"},
                                         TypedCase{"12.50", "12.50"}, TypedCase{".5", "0.50"},
                                         TypedCase{"  1234.56\t", "1234.56"},
                                         TypedCase{"0.01", "0.01"},
                                         TypedCase{"999999999999.99", "999999999999.99"},
                                         TypedCase{"1000000000000", nullptr},
                                         TypedCase{"0", nullptr}, TypedCase{"0.00", nullptr},
                                         TypedCase{"-5", nullptr}, TypedCase{"+5", nullptr},
                                         TypedCase{"1.005", nullptr}, TypedCase{"1e3", nullptr},
                                         TypedCase{"1,234.00", nullptr}, TypedCase{"$12", nullptr},
                                         TypedCase{"12 .50", nullptr}, TypedCase{"1.2.3", nullptr},
                                         TypedCase{".", nullptr}, TypedCase{"", nullptr},
                                         TypedCase{"   ", nullptr}, TypedCase{"12a", nullptr}));

TEST(GroupedAmount, CommasBetweenThousandsOnBothSidesOfZero) {
    // The cents are whole numbers, so -123456789 gives -1,234,567.89 with the sign before the
    // first group. 99999 and 100000 lie on either side of the first comma.
    const struct {
        std::int64_t Cents;
        const char* Text;
    } cases[] = {{0, "0.00"},
                 {5, "0.05"},
                 {99999, "999.99"},
                 {100000, "1,000.00"},
                 {123400, "1,234.00"},
                 {-1250, "-12.50"},
                 {-123456789, "-1,234,567.89"},
                 {100000000000, "1,000,000,000.00"}};
    for (const auto& c : cases) EXPECT_EQ(GroupedAmount(Amount::FromCents(c.Cents)), c.Text);
}

}  // namespace
}  // namespace tw
