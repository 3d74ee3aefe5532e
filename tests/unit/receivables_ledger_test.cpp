// The faults other invoicing programs are known for, each as a case the ledger must get
// right: how far an invoice is paid after partial, full and voided payments, money paid in
// advance or twice, allocations twice or above what is open, invoices not yet due, returns and
// zero totals, and voids refused while a later record leans on their record.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "receivables/Ledger.h"
#include "support/AmountPrinting.h"
#include "support/JournalBuilder.h"
#include "support/RightJustified.h"
#include "support/ShopTest.h"

namespace tw {
namespace {

using test::C;
using test::Jan;
using test::Journal;

// Builds journals record by record, turns them into a Ledger and checks what it says of an account
// on a chosen day. The table's cases start from the posting of invoice 1006 and add their own
// records, so one test body can compare the open amount, the payment and the credit. The single
// tests after it cover ageing, sources of credit, a damaged journal, the voiding of the opening,
// and invoices read from the posted file. Amounts go in as cents, and the order of the builder's
// calls matters, because it sets the record numbers that voids and credit sources refer to.
struct StandingCase {
    const char* Name;
    // Adds the case's records after the posting of 1006. The journal starts with its opening as
    // record 1 and the posting is record 2, so the first record added here is 3.
    std::function<void(Journal&)> Build;
    // Records dated after this day must not count, so the same records can stand in two cases with
    // different results.
    CalendarDate AsOf;
    std::int64_t Open;    // of invoice 1006 (posted 100.00 on the 2nd), 0 when not open
    // Also 0 once the invoice is fully paid, because the test reads it from the open invoices
    // only.
    std::int64_t Paid;    // on it
    std::int64_t Credit;  // of account A1
    // Compared only while 1006 is open, so a case that closes the invoice can leave the default.
    Bucket Where = Bucket::Current;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its
// bytes, so it has to stay in the namespace of StandingCase.
void PrintTo(const StandingCase& c, std::ostream* out) {
    *out << c.Name;
}

class LedgerStanding : public testing::TestWithParam<StandingCase> {};

TEST_P(LedgerStanding, TheInvoiceAndTheCreditAreWhatTheRecordsMake) {
    const StandingCase& c = GetParam();
    Journal journal;
    journal.Post("1006", "A1", Jan(2), 10000);
    c.Build(journal);
    const AccountStanding account = journal.Make().Account("A1", c.AsOf);
    // Both stay at zero when 1006 is not among the open invoices, which is how a settled or not
    // yet posted invoice is expected to read.
    Amount open, paid;
    for (const InvoiceStanding& invoice : account.OpenInvoices) {
        if (invoice.Invoice == "1006") {
            open = invoice.Open;
            paid = invoice.Paid;
            EXPECT_EQ(invoice.Where, c.Where);
        }
    }
    EXPECT_EQ(open, C(c.Open));
    EXPECT_EQ(paid, C(c.Paid));
    EXPECT_EQ(account.Credit, C(c.Credit));
    Amount buckets;
    // Credit is a positive amount in a bucket of its own, so the loop stops before it and the
    // check subtracts it. After the overpayment the other buckets hold 0.00 and the credit is
    // 50.00, so the balance must be -50.00.
    for (int b = 0; b < static_cast<int>(Bucket::Credit); ++b) buckets += account.Buckets[b];
    EXPECT_EQ(buckets - account.Credit, account.Balance) << "the buckets add up to the balance";
}

// The cases at the end turn on the due date. Posted on 2 January 2027 with 30 days to pay, 1006 is
// due on 1 February, so 2 February is one day past due and 3 May is 91 days (27 + 31 + 30 + 3).
INSTANTIATE_TEST_SUITE_P(
    PeersFaults, LedgerStanding,
    testing::Values(
        StandingCase{"partial payment: partly paid",
                     [](Journal& j) {
                         j.Pay("A1", Jan(5), 4000, {{"1006", C(4000)}});
                     },
                     Jan(10), 6000, 4000, 0},
        StandingCase{"full payment: paid",
                     [](Journal& j) {
                         j.Pay("A1", Jan(5), 10000, {{"1006", C(10000)}});
                     },
                     Jan(10), 0, 0, 0},
        StandingCase{"void of the payment: open again",
                     [](Journal& j) {
                         // Record 3 is the payment just added. Voiding it opens the whole 100.00
                         // again and leaves no credit behind.
                         j.Pay("A1", Jan(5), 10000, {{"1006", C(10000)}}).Void(3);
                     },
                     Jan(30), 10000, 0, 0},
        StandingCase{"as of before the payment: open",
                     [](Journal& j) {
                         j.Pay("A1", Jan(5), 10000, {{"1006", C(10000)}});
                     },
                     Jan(4), 10000, 0, 0},
        StandingCase{"overpayment: the rest is credit",
                     [](Journal& j) {
                         j.Pay("A1", Jan(5), 15000, {{"1006", C(10000)}});
                     },
                     Jan(10), 0, 0, 5000},
        StandingCase{"paid in advance: credit until the posting",
                     [](Journal& j) {
                         // On the 1st the invoice is not posted yet, so the allocation has nothing
                         // to pay and the whole 100.00 counts as credit.
                         j.Pay("A1", Jan(1), 10000, {{"1006", C(10000)}});
                     },
                     Jan(1), 0, 0, 10000},
        StandingCase{"paid in advance: applied from the posting on",
                     [](Journal& j) {
                         // The same records a day later: the posting alone makes the allocation
                         // take effect, with no further record.
                         j.Pay("A1", Jan(1), 10000, {{"1006", C(10000)}});
                     },
                     Jan(2), 0, 0, 0},
        StandingCase{"credit applied later",
                     [](Journal& j) {
                         j.Pay("A1", Jan(3), 2500).Apply("A1", Jan(9), {{"1006", C(2500)}});
                     },
                     Jan(9), 7500, 2500, 0},
        StandingCase{"credit not yet applied",
                     [](Journal& j) {
                         // Asked the day before the Apply, so the 25.00 is still credit and the
                         // invoice is untouched.
                         j.Pay("A1", Jan(3), 2500).Apply("A1", Jan(9), {{"1006", C(2500)}});
                     },
                     Jan(8), 10000, 0, 2500},
        StandingCase{"refund without applying first",
                     [](Journal& j) { j.Pay("A1", Jan(3), 2500).Refund("A1", Jan(4), 2500); },
                     Jan(5), 10000, 0, 0},
        StandingCase{"a return is credit", [](Journal& j) { j.Post("1007", "A1", Jan(3), -1250); },
                     Jan(5), 10000, 0, 1250},
        StandingCase{"a zero total is settled", [](Journal& j) { j.Post("1007", "A1", Jan(3), 0); },
                     Jan(5), 10000, 0, 0},
        StandingCase{"a write-off closes it",
                     [](Journal& j) { j.WriteOff("A1", Jan(6), "1006", 10000); }, Jan(6), 0, 0, 0},
        StandingCase{"not yet due: Current", [](Journal&) {}, Jan(20), 10000, 0, 0,
                     Bucket::Current},
        StandingCase{
            "due on the day: Current", [](Journal&) {}, {2027, 2, 1}, 10000, 0, 0, Bucket::Current},
        StandingCase{
            "a day past due", [](Journal&) {}, {2027, 2, 2}, 10000, 0, 0, Bucket::Days1To30},
        StandingCase{
            "91 days past due", [](Journal&) {}, {2027, 5, 3}, 10000, 0, 0, Bucket::Over90}));

TEST(LedgerStanding, AnInvoiceNotYetDueCountsUnderCurrentAndTheBucketsAddUp) {
    Journal journal;
    // 1007 is due 30 days after 1 November 2026, on 1 December, which makes it 50 days past due on
    // 20 January.
    journal.Post("1006", "A1", Jan(2), 10000).Post("1007", "A1", {2026, 11, 1}, 3000);
    // The return lowers the balance as credit, 100.00 + 30.00 - 5.00 = 125.00, and 1009 must not
    // enter A1's figures.
    journal.Post("1008", "A1", Jan(3), -500).Post("1009", "B2", Jan(3), 700);
    const Ledger ledger = journal.Make();
    const AccountStanding a1 = ledger.Account("A1", Jan(20));
    EXPECT_EQ(a1.Buckets[static_cast<int>(Bucket::Current)], C(10000));
    EXPECT_EQ(a1.Buckets[static_cast<int>(Bucket::Days31To60)], C(3000));
    EXPECT_EQ(a1.Buckets[static_cast<int>(Bucket::Credit)], C(500));
    EXPECT_EQ(a1.Balance, C(12500));
    // Ends the test before the indexing below if the count is wrong. The return 1008 is not listed
    // as an open invoice.
    ASSERT_EQ(a1.OpenInvoices.size(), 2u);
    EXPECT_EQ(a1.OpenInvoices[0].Invoice, "1007");  // oldest due first
    EXPECT_EQ(a1.OpenInvoices[0].DaysPastDue, 50);
    const std::vector<AccountStanding> all = ledger.Accounts(Jan(20));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].Account, "B2");
    EXPECT_TRUE(ledger.Accounts({2026, 10, 1}).empty()) << "nothing posted yet";
}

TEST(LedgerCredit, SourcesAndTheOldestFirstOffer) {
    Journal journal;
    // After the opening come the postings as records 2 to 4, the payment as 5 and the Apply as 6;
    // hence "payment 5" and the next number 7 below.
    journal.Post("1006", "A1", Jan(2), 10000).Post("1007", "A1", {2026, 12, 1}, 3000);
    journal.Post("1008", "A1", Jan(3), -1250).Pay("A1", Jan(5), 5000, {{"1006", C(4000)}});
    // The return gives its 12.50 and the payment the other 2.50. The payment had 10.00 free after
    // its 40.00 for 1006, so 7.50 is left and the used-up return is no longer a source.
    journal.Apply("A1", Jan(6), {{"1007", C(1500)}});  // takes the return first
    const Ledger ledger = journal.Make();
    const std::vector<CreditSource> sources = ledger.CreditSources("A1", Jan(10));
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_EQ(sources[0].What, "payment 5");
    EXPECT_EQ(sources[0].Left, C(750));
    // A day before the Apply both sources still have money, 12.50 and 10.00.
    EXPECT_EQ(ledger.CreditSources("A1", Jan(5)).size(), 2u);
    // 1007 is due first and takes its open 15.00; the other 55.00 goes to 1006, which has 60.00
    // open.
    const std::vector<Allocation> offer = ledger.OldestFirst("A1", C(7000), Jan(10));
    ASSERT_EQ(offer.size(), 2u);
    EXPECT_EQ(offer[0], (Allocation{"1007", C(1500)}));
    EXPECT_EQ(offer[1], (Allocation{"1006", C(5500)}));
    EXPECT_EQ(ledger.NextNumber(), 7);
    EXPECT_TRUE(ledger.Holds("1008"));
    EXPECT_FALSE(ledger.Holds("1009"));
    EXPECT_EQ(ledger.RecordsOf("A1", Jan(4), Jan(6)).size(), 2u);
}

TEST(LedgerStanding, AJournalEditedByHandStillAddsUpAndMisappliedMoneyStaysCredit) {
    Journal journal;
    journal.Post("1006", "A1", Jan(2), 10000).Post("1007", "B2", Jan(2), 5000);
    journal.Pay("A1", Jan(5), 20000, {{"1006", C(12000)}, {"1007", C(1000)}, {"999", C(500)}});
    // There is no record 77, so that void must change nothing. The refund takes 3.00 from an
    // account without credit, which raises its balance from 50.00 to 53.00.
    journal.Void(77).Refund("B2", Jan(6), 300);
    const Ledger ledger = journal.Make();
    const AccountStanding a1 = ledger.Account("A1", Jan(10));
    EXPECT_TRUE(a1.OpenInvoices.empty());
    // 200.00 in, 100.00 of it paying 1006 (the 20.00 above its total stays credit), the
    // allocations to another account's invoice and to none stay credit too.
    EXPECT_EQ(a1.Credit, C(10000));
    EXPECT_EQ(a1.Balance, C(-10000));
    const AccountStanding b2 = ledger.Account("B2", Jan(10));
    EXPECT_EQ(b2.Credit, C(-300)) << "a refund of no credit shows as it is";
    EXPECT_EQ(b2.Balance, C(5300));
}

TEST(LedgerOpening, TheOpeningAloneCanBeVoidedAndThenCountsNoMore) {
    Journal journal;
    journal.Void(1, Jan(2));
    // The ledger made next still has its opening, so Refusal judges the void before it is part of
    // the journal.
    const JournalRecord voiding = journal.Proposed();
    const Ledger ledger = journal.Make();
    EXPECT_TRUE(ledger.HasOpening());
    EXPECT_EQ(ledger.Refusal(voiding), "");
    EXPECT_NE(JournalRecordText(voiding), "") << "a void of the opening names no account";
    const Ledger after({journal.Make().Records()[0], voiding}, {}, PaymentTerms{});
    EXPECT_FALSE(after.HasOpening());
    EXPECT_TRUE(after.IsVoided(1));
    // A voided record keeps its number: the opening is 1 and the void is 2.
    EXPECT_EQ(after.NextNumber(), 3);
}

using LedgerShopTest = test::ShopTest;

TEST_F(LedgerShopTest, TheOpeningCountsThePostedInvoicesAsChosen) {
    // Two invoices of one item each, as posting writes them, and one with no item line.
    auto item = [](const std::string& total) {
        // Widths and texts are paired by index, so both arrays and the loop's count must change
        // together.
        const std::size_t widths[] = {15, 15, 55, 15, 15, 15, 15, 15, 5};
        const std::string columns[] = {"1",   "NUT",  "Hex nut",    total, total,
                                       total, "0.00", "$ " + total, "END"};
        std::string line;
        for (int c = 0; c < 9; ++c) line += test::RightJustified(columns[c], widths[c]);
        return line + "\r\n";
    };
    // Each record is a starred number, the account, the date and two blank lines, then its items.
    // 02/29/25 is no real date, as 2025 is not a leap year.
    Write("win_f6.pas", "*1001\r\nA1\r\n12/01/26\r\n\r\n\r\n" + item("10.00") +
                            "*1002\r\nB2\r\n02/29/25\r\n\r\n\r\n" + item("7.50") +
                            "*1003\r\nB2\r\n12/02/26\r\n\r\n\r\n");
    const std::vector<PostedInvoiceSummary> posted = ReadPostedInvoiceSummaries(host);
    ASSERT_EQ(posted.size(), 3u);
    EXPECT_EQ(posted[0], (PostedInvoiceSummary{"1001", "A1", "12/01/26", C(1000)}));
    EXPECT_EQ(posted[1].Total, C(750));
    EXPECT_EQ(posted[2].Total, C(0)) << "a record with no item lines counts 0.00";
    // The limit day itself is settled, so 1001 of 1 December is included. The opening's total adds
    // up settled amounts only: 10.00 here, 17.50 when all are settled.
    const JournalRecord settledTo = MakeOpening(posted, "settled-to 2026-12-01", Jan(3));
    ASSERT_EQ(settledTo.Opening.size(), 3u);
    EXPECT_TRUE(settledTo.Opening[0].Settled);
    EXPECT_FALSE(settledTo.Opening[1].Settled) << "a date that does not read stays open";
    EXPECT_EQ(settledTo.Total, C(1000));
    EXPECT_EQ(MakeOpening(posted, "settled", Jan(3)).Total, C(1750));
    // No journal: all open for a reading run, or all settled.
    EXPECT_EQ(Ledger({}, posted, {}).Accounts(Jan(3)).size(), 2u);
    EXPECT_TRUE(Ledger({}, posted, {}, "settled").Accounts(Jan(3)).empty());
    const AccountStanding b2 = Ledger({settledTo}, posted, {}).Account("B2", Jan(3));
    // Only 1002 is open, since 1003 has a zero total.
    ASSERT_EQ(b2.OpenInvoices.size(), 1u);
    EXPECT_EQ(b2.OpenInvoices[0].Where, Bucket::DateUnknown);
    EXPECT_TRUE(Ledger({settledTo}, posted, {}).Account("A1", Jan(3)).OpenInvoices.empty());
    // Posted after the opening without a posting record (a stop between the two appends):
    // due by its invoice date and the account's terms, never held by the journal.
    std::vector<PostedInvoiceSummary> later = posted;
    // 1004 is in the posted file but not in the opening. Its date plus A1's own 14 days gives 16
    // January.
    later.push_back({"1004", "A1", "01/02/27", C(3000)});
    PaymentTerms terms;
    terms.SetAccount("A1", 14);
    const Ledger ledger({settledTo}, later, terms);
    const AccountStanding a1 = ledger.Account("A1", Jan(3));
    ASSERT_EQ(a1.OpenInvoices.size(), 1u);
    EXPECT_EQ(a1.OpenInvoices[0].Due, (CalendarDate{2027, 1, 16}));
    EXPECT_EQ(a1.OpenInvoices[0].Posted, std::nullopt);
    EXPECT_FALSE(ledger.Holds("1004"));
    EXPECT_TRUE(ledger.Account("A1", Jan(1)).OpenInvoices.empty()) << "dated after the day asked";
}

}  // namespace
}  // namespace tw
