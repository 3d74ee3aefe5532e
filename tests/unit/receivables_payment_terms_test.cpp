// The payment terms file: what a missing, written or damaged file gives, and the texts shown.
#include <gtest/gtest.h>

#include <string>

#include "receivables/PaymentTerms.h"
#include "support/ShopTest.h"

namespace tw {
namespace {

using PaymentTermsTest = test::ShopTest;

TEST_F(PaymentTermsTest, AMissingFileIsNet30ForEveryAccountAndIsNotMade) {
    const PaymentTerms terms = ReadPaymentTerms(host);
    EXPECT_EQ(terms.ShopDays, 30);
    EXPECT_TRUE(terms.AccountDays.empty());
    EXPECT_EQ(terms.DaysFor("A1"), 30);
    EXPECT_FALSE(Exists("payment-terms.pas"));
}

TEST_F(PaymentTermsTest, WrittenWholeAsCrLfLinesAndReadBack) {
    PaymentTerms terms;
    terms.ShopDays = 0;
    terms.SetAccount("A1", 45);
    terms.SetAccount("B 7", 365);
    terms.SetAccount("C3", 10);
    terms.SetAccount("C3", std::nullopt);  // back to the shop's terms
    terms.SetAccount("A1", 14);            // changed in its place
    WritePaymentTerms(host, terms);
    EXPECT_EQ(Read("payment-terms.pas"), "0\r\nA1\r\n14\r\nB 7\r\n365\r\n");
    EXPECT_FALSE(Exists("spare.pas"));
    const PaymentTerms back = ReadPaymentTerms(host);
    EXPECT_EQ(back, terms);
    EXPECT_EQ(back.DaysFor("A1"), 14);
    EXPECT_EQ(back.DaysFor("C3"), 0);
}

TEST_F(PaymentTermsTest, LinesThatDoNotReadAreLeftOut) {
    const struct {
        const char* File;
        int ShopDays;
        const char* Account;  // an account whose days are asked
        int Days;
    } cases[] = {
        {"abc\r\nA1\r\n10\r\n", 30, "A1", 10},  // bad shop days: the default
        {"366\r\n", 30, "A1", 30},              // above the longest terms
        {"-5\r\n", 30, "A1", 30},
        {"15\nA1\n20\n", 15, "A1", 20},                  // lone LF ends read the same
        {"15\r\nA1\r\nx\r\nB2\r\n5\r\n", 15, "A1", 15},  // a pair whose days do not read
        {"15\r\nA1\r\nx\r\nB2\r\n5\r\n", 15, "B2", 5},
        {"15\r\n\r\n5\r\n", 15, "", 15},  // an empty account
        {"15\r\nA1\r\n", 15, "A1", 15},   // a pair cut off at the end
        {"", 30, "A1", 30},
    };
    for (const auto& c : cases) {
        Write("payment-terms.pas", c.File);
        const PaymentTerms terms = ReadPaymentTerms(host);
        EXPECT_EQ(terms.ShopDays, c.ShopDays) << c.File;
        EXPECT_EQ(terms.DaysFor(c.Account), c.Days) << c.File;
    }
}

TEST(PaymentTermsText, NetDaysOrDueOnReceipt) {
    EXPECT_EQ(TermsText(30), "Net 30");
    EXPECT_EQ(TermsText(0), "Due on receipt");
    EXPECT_EQ(TermsText(365), "Net 365");
    EXPECT_EQ(ReadTermsDays("365"), 365);
    EXPECT_EQ(ReadTermsDays("0"), 0);
    EXPECT_EQ(ReadTermsDays("366"), std::nullopt);
    EXPECT_EQ(ReadTermsDays(" 5"), std::nullopt);
    EXPECT_EQ(ReadTermsDays(""), std::nullopt);
}

}  // namespace
}  // namespace tw
