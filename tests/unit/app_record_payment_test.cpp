// --record-payment's payment record: numbered next, each --apply paying the amount given or
// the smaller of what the invoice has open and what is left, oldest due first without one,
// and what the ledger refuses refused with its words.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "books/CommandLine.h"
#include "books/ReceivablesModes.h"
#include "model/Amount.h"
#include "receivables/JournalRecord.h"
#include "receivables/Ledger.h"
#include "support/OpeningRecord.h"

namespace tw {
namespace {

// Invoices 1001 (due 2026-12-31, 100.00) and 1002 (due 2027-01-19, 50.00) of A100 open, and
// 1003 of B200.
Ledger Shop() {
    // 1002 is listed before 1001 although it falls due later, so paying the oldest first cannot
    // come out right by following the order of the list. The opening is record 1, which makes the
    // payment number 2.
    return Ledger({test::OpeningRecord(
                      {2026, 12, 31}, {{"1002", "A100", "12/20/26", ParseAmount("50.00"), false},
                                       {"1001", "A100", "12/01/26", ParseAmount("100.00"), false},
                                       {"1003", "B200", "12/01/26", ParseAmount("30.00"), false}})},
                  {}, PaymentTerms{});
}

struct Case {
    // Becomes the last part of the test's name, so it must be unique and hold no spaces or
    // punctuation that GoogleTest refuses.
    const char* Name;
    std::vector<std::string_view> Options;  // after --record-payment shop A100 120
    std::string Paid;                       // "invoice=amount ..." or the refusal
};

// GoogleTest finds this by its argument's type and prints the name; without it a failure would
// show the bytes of the struct.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.Name;
}

class RecordPayment : public testing::TestWithParam<Case> {};

TEST_P(RecordPayment, AppliesThePaymentAsAskedOrSaysWhyNot) {
    // The views point at string literals here and in the cases, so they stay valid for as long as
    // the parsed line may use them.
    std::vector<std::string_view> words = {"--record-payment", "shop", "A100", "120"};
    for (std::string_view option : GetParam().Options) words.push_back(option);
    const CommandLine line = ParseCommandLine(words);
    // A command line that does not parse stops the test here with the parser's own words, before
    // PaymentOf could give a misleading refusal.
    ASSERT_EQ(line.What, CommandLine::Action::RecordPayment) << line.Mistake;
    JournalRecord payment;
    const std::string refusal = PaymentOf(line, Shop(), {2027, 1, 3}, payment);
    // Holds the refusal or, when that is empty, the list of allocations built below, so one
    // comparison covers both outcomes and an unexpected refusal shows its text.
    std::string paid = refusal;
    if (refusal.empty()) {
        EXPECT_EQ(payment.Number, 2);
        EXPECT_EQ(payment.Kind, JournalKind::Payment);
        EXPECT_EQ(payment.Total, ParseAmount("120"));
        for (const Allocation& allocation : payment.Allocations)
            paid += (paid.empty() ? "" : " ") + allocation.Invoice + "=" +
                    FormatAmount(allocation.Paid);
    }
    EXPECT_EQ(paid, GetParam().Paid);
}

// Without --apply, 120.00 pays 1001's 100.00 and leaves 20.00 for 1002. With --apply the order
// given decides: 1002 takes its 50.00 first and 1001 gets the remaining 70.00. Given amounts may
// add up to less than the payment, as 15.50 does, and its total stays 120.00. In NothingLeft the
// money runs out before 1003 is reached, so that is the refusal, not the one about another
// account's invoice.
INSTANTIATE_TEST_SUITE_P(
    Payments, RecordPayment,
    testing::Values(Case{"OldestDueFirst", {}, "1001=100.00 1002=20.00"},
                    Case{"EachApplyTheSmallerOfOpenAndLeft",
                         {"--apply", "1002", "--apply", "1001"},
                         "1002=50.00 1001=70.00"},
                    Case{"AmountsGiven",
                         {"--apply", "1001=10", "--apply", "1002=5.50"},
                         "1001=10.00 1002=5.50"},
                    Case{"AmountsAboveThePayment",
                         {"--apply", "1001=100", "--apply", "1002=30"},
                         "the payment of 120.00 has 20.00 left for invoice 1002, not 30.00"},
                    Case{"NothingLeft",
                         {"--apply", "1001=100", "--apply", "1002=20", "--apply", "1003"},
                         "nothing is left of the payment for invoice 1003"},
                    Case{"AnotherAccountsInvoice",
                         {"--apply", "1003=5"},
                         "Invoice 1003 is account B200's, not A100's"}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace tw
