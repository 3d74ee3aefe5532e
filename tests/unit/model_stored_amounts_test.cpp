// A typed price as the printed page shows it, a table of texts.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "model/StoredAmounts.h"

namespace tw {
namespace {

// Name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct PriceCase {
    const char* Name;
    std::string Typed;
    std::string Shown;
};
// GoogleTest finds this by the argument's type and prints the case by name instead of as bytes.
void PrintTo(const PriceCase& c, std::ostream* out) {
    *out << c.Name;
}

class PriceForPageTest : public ::testing::TestWithParam<PriceCase> {};

TEST_P(PriceForPageTest, ShowsAtLeastTwoDecimalsFromTheTypedDigits) {
    EXPECT_EQ(PriceForPage(GetParam().Typed), GetParam().Shown);
}

// The digits are padded, not rounded: "0.015" keeps three decimals, and 12345678901234567.1,
// beyond what a double holds exactly, keeps its digits. "1e2" and "$24.99" come back unchanged.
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
