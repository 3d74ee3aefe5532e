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
#include "support/RightJustified.h"
#include "support/ShopTest.h"

namespace tw {
namespace {

Amount C(std::int64_t cents) {
    return Amount::FromCents(cents);
}

CalendarDate Jan(int day) {
    return {2027, 1, day};
}

// A journal written the way the commands write it: the opening first, records numbered on.
class Journal {
public:
    Journal() { records_.push_back(MakeOpening({}, "open", Jan(1))); }

    Journal& Post(const std::string& invoice, const std::string& account, CalendarDate day,
                  std::int64_t cents, int terms = 30) {
        JournalRecord& r = Add(JournalKind::Posting, account, day, C(cents));
        r.Invoice = invoice;
        r.InvoiceDateText = InvoiceDateText(day);
        r.DueDate = AddDays(day, terms);
        return *this;
    }
    Journal& Pay(const std::string& account, CalendarDate day, std::int64_t cents,
                 std::vector<Allocation> allocations = {}) {
        JournalRecord& r = Add(JournalKind::Payment, account, day, C(cents));
        r.Method = "check";
        r.Allocations = std::move(allocations);
        return *this;
    }
    Journal& Apply(const std::string& account, CalendarDate day,
                   std::vector<Allocation> allocations) {
        Amount sum;
        for (const Allocation& a : allocations) sum += a.Paid;
        Add(JournalKind::Credit, account, day, sum).Allocations = std::move(allocations);
        return *this;
    }
    Journal& Refund(const std::string& account, CalendarDate day, std::int64_t cents) {
        Add(JournalKind::Refund, account, day, C(cents)).Method = "cash";
        return *this;
    }
    Journal& WriteOff(const std::string& account, CalendarDate day, const std::string& invoice,
                      std::int64_t cents) {
        Add(JournalKind::WriteOff, account, day, C(cents)).Invoice = invoice;
        return *this;
    }
    Journal& Void(std::int64_t number, CalendarDate day = Jan(28)) {
        // A number the journal does not hold voids a record of no account and no amount.
        const auto at = static_cast<std::size_t>(number - 1);
        const JournalRecord voided = at < records_.size() ? records_[at] : JournalRecord{};
        Add(JournalKind::Void, voided.Account, day, voided.Total).Voids = number;
        return *this;
    }
    Journal& SetReference(const std::string& text) {
        records_.back().Reference = text;
        return *this;
    }
    Journal& SetTotal(Amount total) {
        records_.back().Total = total;
        return *this;
    }
    // The last record, taken off to be proposed instead.
    JournalRecord Proposed() {
        JournalRecord last = records_.back();
        records_.pop_back();
        return last;
    }
    Ledger Make() const { return Ledger(records_, {}, PaymentTerms{}); }

private:
    JournalRecord& Add(JournalKind kind, const std::string& account, CalendarDate day,
                       Amount total) {
        JournalRecord r;
        r.Number = static_cast<std::int64_t>(records_.size()) + 1;
        r.Kind = kind;
        r.Account = account;
        r.Date = day;
        r.Total = total;
        records_.push_back(std::move(r));
        return records_.back();
    }
    std::vector<JournalRecord> records_;
};

struct StandingCase {
    const char* Name;
    std::function<void(Journal&)> Build;
    CalendarDate AsOf;
    std::int64_t Open;    // of invoice 1006 (posted 100.00 on the 2nd), 0 when not open
    std::int64_t Paid;    // on it
    std::int64_t Credit;  // of account A1
    Bucket Where = Bucket::Current;
};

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
    for (int b = 0; b < static_cast<int>(Bucket::Credit); ++b) buckets += account.Buckets[b];
    EXPECT_EQ(buckets - account.Credit, account.Balance) << "the buckets add up to the balance";
}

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
                         j.Pay("A1", Jan(1), 10000, {{"1006", C(10000)}});
                     },
                     Jan(1), 0, 0, 10000},
        StandingCase{"paid in advance: applied from the posting on",
                     [](Journal& j) {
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
    journal.Post("1006", "A1", Jan(2), 10000).Post("1007", "A1", {2026, 11, 1}, 3000);
    journal.Post("1008", "A1", Jan(3), -500).Post("1009", "B2", Jan(3), 700);
    const Ledger ledger = journal.Make();
    const AccountStanding a1 = ledger.Account("A1", Jan(20));
    EXPECT_EQ(a1.Buckets[static_cast<int>(Bucket::Current)], C(10000));
    EXPECT_EQ(a1.Buckets[static_cast<int>(Bucket::Days31To60)], C(3000));
    EXPECT_EQ(a1.Buckets[static_cast<int>(Bucket::Credit)], C(500));
    EXPECT_EQ(a1.Balance, C(12500));
    ASSERT_EQ(a1.OpenInvoices.size(), 2u);
    EXPECT_EQ(a1.OpenInvoices[0].Invoice, "1007");  // oldest due first
    EXPECT_EQ(a1.OpenInvoices[0].DaysPastDue, 50);
    const std::vector<AccountStanding> all = ledger.Accounts(Jan(20));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].Account, "B2");
    EXPECT_TRUE(ledger.Accounts({2026, 10, 1}).empty()) << "nothing posted yet";
}

struct RefusalCase {
    const char* Name;
    std::function<void(Journal&)> Build;  // its last record is the one proposed
    const char* Refusal;                  // "" when it may be appended
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.Name;
}

class LedgerRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(LedgerRefusal, NamesTheInvoiceOrTheRecordInTheWay) {
    Journal journal;
    journal.Post("1006", "A1", Jan(2), 10000).Post("1007", "B2", Jan(2), 5000);  // records 2, 3
    GetParam().Build(journal);
    const JournalRecord proposed = journal.Proposed();
    EXPECT_EQ(journal.Make().Refusal(proposed), GetParam().Refusal);
}

INSTANTIATE_TEST_SUITE_P(
    PeersFaults, LedgerRefusal,
    testing::Values(
        RefusalCase{"a payment of the open balance",
                    [](Journal& j) {
                        j.Pay("A1", Jan(5), 10000, {{"1006", C(10000)}});
                    },
                    ""},
        RefusalCase{"above what is open",
                    [](Journal& j) {
                        j.Pay("A1", Jan(5), 8750, {{"1006", C(8750)}})
                            .Pay("A1", Jan(6), 5000, {{"1006", C(1251)}});
                    },
                    "Invoice 1006 has only 12.50 open"},
        RefusalCase{"the same invoice twice in one payment",
                    [](Journal& j) {
                        j.Pay("A1", Jan(5), 200, {{"1006", C(100)}, {"1006", C(100)}});
                    },
                    "Invoice 1006 is named twice in one record"},
        RefusalCase{"another account's invoice",
                    [](Journal& j) {
                        j.Pay("A1", Jan(5), 100, {{"1007", C(100)}});
                    },
                    "Invoice 1007 is account B2's, not A1's"},
        RefusalCase{"an invoice the journal does not hold",
                    [](Journal& j) {
                        j.Pay("A1", Jan(5), 100, {{"999", C(100)}});
                    },
                    "Invoice 999 is not in the journal: no posting record or opening names it"},
        RefusalCase{"applying more than the payment",
                    [](Journal& j) {
                        j.Pay("A1", Jan(5), 100, {{"1006", C(200)}});
                    },
                    "The payment of 1.00 cannot apply 2.00"},
        RefusalCase{"a refund above the credit",
                    [](Journal& j) { j.Pay("A1", Jan(5), 2500).Refund("A1", Jan(6), 2501); },
                    "Account A1 has only 25.00 of credit"},
        RefusalCase{"a refund before the money came in",
                    [](Journal& j) { j.Pay("A1", Jan(5), 2500).Refund("A1", Jan(4), 2500); },
                    "Account A1 has only 0.00 of credit on 2027-01-04"},
        RefusalCase{"credit applied above the credit",
                    [](Journal& j) {
                        j.Pay("A1", Jan(5), 2500).Apply("A1", Jan(6), {{"1006", C(3000)}});
                    },
                    "Account A1 has only 25.00 of credit"},
        RefusalCase{"a write-off above what is open",
                    [](Journal& j) { j.WriteOff("A1", Jan(6), "1006", 10001); },
                    "Invoice 1006 has only 100.00 open"},
        RefusalCase{"a posting of a number held",
                    [](Journal& j) { j.Post("1006", "A1", Jan(9), 100); },
                    "Invoice 1006 is in the journal already (record 2): the next number in "
                    "\"win_f2.pas\" has "
                    "been used"},
        RefusalCase{"a void of a posting that is paid",
                    [](Journal& j) {
                        j.Pay("A1", Jan(5), 100, {{"1006", C(100)}})
                            .WriteOff("A1", Jan(6), "1006", 5)
                            .Void(2);
                    },
                    "Void records 4 and 5 first: they pay or write off invoice 1006"},
        RefusalCase{
            "a void of a payment whose credit is refunded",
            [](Journal& j) { j.Pay("A1", Jan(5), 2500).Refund("A1", Jan(6), 2000).Void(4); },
            "Void record 5 first: it refunds this credit"},
        RefusalCase{"a void of a return whose credit is applied",
                    [](Journal& j) {
                        j.Post("1008", "A1", Jan(3), -1250)
                            .Apply("A1", Jan(6), {{"1006", C(1250)}})
                            .Void(4);
                    },
                    "Void record 5 first: it uses this credit"},
        RefusalCase{
            "a void of a payment whose credit is unused",
            [](Journal& j) {
                j.Pay("A1", Jan(5), 2500).Refund("A1", Jan(6), 500).Pay("A1", Jan(7), 100).Void(6);
            },
            ""},
        RefusalCase{
            "a void of a void that would pay twice",
            [](Journal& j) {
                j.Pay("A1", Jan(5), 10000, {{"1006", C(10000)}})
                    .Void(4)
                    .Pay("A1", Jan(7), 10000, {{"1006", C(10000)}})
                    .Void(5);
            },
            "Void record 6 first: it pays invoice 1006, which would be paid above its total"},
        RefusalCase{
            "a reference that begins with the marker",
            [](Journal& j) {
                j.Pay("A1", Jan(5), 100).Proposed();
                j.Pay("A1", Jan(5), 100);
                j.SetReference("#12");
            },
            "The payment record cannot be written: a text begins with \"#\" or holds a character "
            "that is not printed, or an amount or date is out of place"},
        RefusalCase{"a void that misnames its record's amount",
                    [](Journal& j) { j.Pay("A1", Jan(5), 100).Void(4).SetTotal(C(99)); },
                    "A void of record 4 names its account A1 and its amount 1.00"},
        RefusalCase{"a record voided already",
                    [](Journal& j) { j.Pay("A1", Jan(5), 100).Void(4).Void(4); },
                    "Record 4 is voided already, by record 5"},
        RefusalCase{"a record there is not",
                    [](Journal& j) {
                        j.Void(3).Proposed();
                        j.Void(40);
                    },
                    "There is no record 40 to void"},
        RefusalCase{"the opening while records follow", [](Journal& j) { j.Void(1); },
                    "Record 1, the opening, can be voided only while no other record follows it"}));

TEST(LedgerCredit, SourcesAndTheOldestFirstOffer) {
    Journal journal;
    journal.Post("1006", "A1", Jan(2), 10000).Post("1007", "A1", {2026, 12, 1}, 3000);
    journal.Post("1008", "A1", Jan(3), -1250).Pay("A1", Jan(5), 5000, {{"1006", C(4000)}});
    journal.Apply("A1", Jan(6), {{"1007", C(1500)}});  // takes the return first
    const Ledger ledger = journal.Make();
    const std::vector<CreditSource> sources = ledger.CreditSources("A1", Jan(10));
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_EQ(sources[0].What, "payment 5");
    EXPECT_EQ(sources[0].Left, C(750));
    EXPECT_EQ(ledger.CreditSources("A1", Jan(5)).size(), 2u);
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
    const JournalRecord voiding = journal.Proposed();
    const Ledger ledger = journal.Make();
    EXPECT_TRUE(ledger.HasOpening());
    EXPECT_EQ(ledger.Refusal(voiding), "");
    EXPECT_NE(JournalRecordText(voiding), "") << "a void of the opening names no account";
    const Ledger after({journal.Make().Records()[0], voiding}, {}, PaymentTerms{});
    EXPECT_FALSE(after.HasOpening());
    EXPECT_TRUE(after.IsVoided(1));
    EXPECT_EQ(after.NextNumber(), 3);
}

using LedgerShopTest = test::ShopTest;

TEST_F(LedgerShopTest, TheOpeningCountsThePostedInvoicesAsChosen) {
    // Two invoices of one item each, as posting writes them, and one with no item line.
    auto item = [](const std::string& total) {
        const std::size_t widths[] = {15, 15, 55, 15, 15, 15, 15, 15, 5};
        const std::string columns[] = {"1",   "NUT",  "Hex nut",    total, total,
                                       total, "0.00", "$ " + total, "END"};
        std::string line;
        for (int c = 0; c < 9; ++c) line += test::RightJustified(columns[c], widths[c]);
        return line + "\r\n";
    };
    Write("win_f6.pas", "*1001\r\nA1\r\n12/01/26\r\n\r\n\r\n" + item("10.00") +
                            "*1002\r\nB2\r\n02/29/25\r\n\r\n\r\n" + item("7.50") +
                            "*1003\r\nB2\r\n12/02/26\r\n\r\n\r\n");
    const std::vector<PostedInvoiceSummary> posted = ReadPostedInvoiceSummaries(host);
    ASSERT_EQ(posted.size(), 3u);
    EXPECT_EQ(posted[0], (PostedInvoiceSummary{"1001", "A1", "12/01/26", C(1000)}));
    EXPECT_EQ(posted[1].Total, C(750));
    EXPECT_EQ(posted[2].Total, C(0)) << "a record with no item lines counts 0.00";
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
    ASSERT_EQ(b2.OpenInvoices.size(), 1u);
    EXPECT_EQ(b2.OpenInvoices[0].Where, Bucket::DateUnknown);
    EXPECT_TRUE(Ledger({settledTo}, posted, {}).Account("A1", Jan(3)).OpenInvoices.empty());
    // Posted after the opening without a posting record (a stop between the two appends):
    // due by its invoice date and the account's terms, never held by the journal.
    std::vector<PostedInvoiceSummary> later = posted;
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
