// The ledger against a plain replay of the journal written here: random journals from a fixed
// seed of postings (returns and zero totals among them), payments dated before and after the
// invoices they pay, partial and over-payments, credit applied, refunds, write-offs and voids
// (of voids too). Every record the generator proposes is judged by the replay and by the
// ledger's refusals alike; after each record the figures as of earlier days equal the
// replay's to the cent, and every account's buckets add up to its balance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "receivables/Ledger.h"
#include "support/AmountPrinting.h"
#include "support/JournalReplay.h"

namespace tw {
namespace {

using test::Cents;
using test::CentsOfAmount;
using test::ModelBucket;
using test::ModelFigures;
using test::ModelInvoice;
using test::Replay;
using test::ReplayTakes;

void ExpectLedgerIsReplay(const Ledger& ledger, const std::vector<JournalRecord>& records,
                          const PaymentTerms& terms, CalendarDate day) {
    const ModelFigures model = Replay(records, terms, day);
    Cents open = 0, credit = 0;
    std::map<std::string, Cents> modelCredit;
    for (const auto& [account, cents] : model.Credit)
        if (cents != 0)
            modelCredit[account] = cents;
    std::map<std::string, Cents> ledgerCredit;
    std::size_t openInvoices = 0;
    for (const AccountStanding& account : ledger.Accounts(day)) {
        Amount buckets;
        for (int b = 0; b < static_cast<int>(Bucket::Credit); ++b) buckets += account.Buckets[b];
        EXPECT_EQ(buckets - account.Buckets[static_cast<int>(Bucket::Credit)], account.Balance)
            << account.Account << " on " << IsoDateText(day);
        EXPECT_EQ(account.Buckets[static_cast<int>(Bucket::Credit)], account.Credit);
        if (account.Credit != Amount())
            ledgerCredit[account.Account] = CentsOfAmount(account.Credit);
        credit += CentsOfAmount(account.Credit);
        for (const InvoiceStanding& invoice : account.OpenInvoices) {
            ++openInvoices;
            open += CentsOfAmount(invoice.Open);
            const auto held = model.Invoices.find(invoice.Invoice);
            ASSERT_NE(held, model.Invoices.end()) << invoice.Invoice << " on " << IsoDateText(day);
            const ModelInvoice& m = held->second;
            EXPECT_EQ(CentsOfAmount(invoice.Paid), m.Paid)
                << invoice.Invoice << " " << IsoDateText(day);
            EXPECT_EQ(CentsOfAmount(invoice.WrittenOff), m.WrittenOff) << invoice.Invoice;
            EXPECT_EQ(CentsOfAmount(invoice.Open), m.Total - m.Paid - m.WrittenOff)
                << invoice.Invoice;
            EXPECT_EQ(invoice.Due, m.Due) << invoice.Invoice;
            const Bucket expected =
                !m.Due ? Bucket::DateUnknown : ModelBucket(DaysFrom(*m.Due, day));
            EXPECT_EQ(invoice.Where, expected) << invoice.Invoice << " " << IsoDateText(day);
        }
    }
    EXPECT_EQ(ledgerCredit, modelCredit) << IsoDateText(day);
    std::size_t modelOpen = 0;
    for (const auto& [number, m] : model.Invoices) modelOpen += m.Total > m.Paid + m.WrittenOff;
    EXPECT_EQ(openInvoices, modelOpen) << IsoDateText(day);
    EXPECT_EQ(open - credit, model.Invoiced - model.OpeningSettled - model.Received +
                                 model.Refunded - model.WrittenOff)
        << "the sums do not add up on " << IsoDateText(day);
}

std::string JournalText(const std::vector<JournalRecord>& records) {
    std::string text;
    for (const JournalRecord& record : records) text += JournalRecordText(record);
    return text;
}

class JournalGenerator {
public:
    explicit JournalGenerator(unsigned seed) : random_(seed) {}

    int Below(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }
    CalendarDate Day() { return AddDays({2027, 1, 1}, Below(120)); }
    Amount Money(Cents most) { return Amount::FromCents(1 + Below(static_cast<int>(most))); }
    std::string AccountName() { return Accounts[Below(3)]; }

    static constexpr const char* Accounts[] = {"A1", "A2", "B3"};

private:
    std::mt19937 random_;
};

class LedgerProperty : public testing::TestWithParam<unsigned> {};

TEST_P(LedgerProperty, EveryFigureAsOfEveryDayIsThePlainReplaysAndTheSumsAddUp) {
    PaymentTerms terms;
    terms.SetAccount("A2", 10);
    const std::vector<PostedInvoiceSummary> posted = {
        {"1001", "A1", "12/01/26", Amount::FromCents(10000)},
        {"1002", "A2", "12/20/26", Amount::FromCents(5000)},
        {"1003", "B3", "12/32/26", Amount::FromCents(7000)},  // no date: Date unknown
        {"1004", "A1", "12/10/26", Amount::FromCents(2500)},
        {"1005", "B3", "12/28/26", Amount::FromCents(-2000)},  // a return, open: credit
    };
    std::vector<JournalRecord> records = {
        MakeOpening(posted, "settled-to 2026-12-15", {2027, 1, 1})};
    JournalGenerator g(GetParam());
    int nextInvoice = 1006, taken = 0, refused = 0;
    std::vector<CalendarDate> days;
    for (int d = -40; d <= 130; d += 5) days.push_back(AddDays({2027, 1, 1}, d));
    for (int step = 0; step < 400; ++step) {
        const Ledger ledger(records, posted, terms);
        JournalRecord r;
        r.Number = ledger.NextNumber();
        r.Date = g.Day();
        r.Account = g.AccountName();
        const int what = g.Below(20);
        // Invoices of the account, to pay; now and then another account's, to be refused.
        std::vector<std::string> invoices;
        for (const InvoiceStanding& i : ledger.Account(r.Account, {9999, 12, 31}).OpenInvoices)
            invoices.push_back(i.Invoice);
        if (g.Below(10) == 0)
            invoices.push_back(std::to_string(1001 + g.Below(nextInvoice - 1001)));
        auto allocate = [&](Amount budget, bool exact) {
            Amount left = budget;
            for (const std::string& invoice : invoices) {
                if (left <= Amount() || g.Below(3) == 0)
                    continue;
                const AccountStanding ever = ledger.Account(r.Account, {9999, 12, 31});
                Amount open;
                for (const InvoiceStanding& i : ever.OpenInvoices)
                    if (i.Invoice == invoice)
                        open = i.Open;
                Amount paid =
                    g.Below(2) ? std::min(open, left) : Amount::FromCents(1 + g.Below(9000));
                if (g.Below(15) == 0)
                    paid = open + Amount::FromCents(1);  // above what is open
                if (paid <= Amount())
                    continue;
                r.Allocations.push_back({invoice, paid});
                left = left - paid;
                if (g.Below(20) == 0)
                    r.Allocations.push_back({invoice, Amount::FromCents(1)});  // twice
            }
            if (exact) {
                Amount sum;
                for (const Allocation& a : r.Allocations) sum += a.Paid;
                r.Total = sum;
            }
        };
        if (what < 6) {
            r.Kind = JournalKind::Posting;
            r.Invoice = std::to_string(nextInvoice);
            r.InvoiceDateText = InvoiceDateText(AddDays(r.Date, -g.Below(4)));
            r.DueDate = AddDays(*ReadInvoiceDate(r.InvoiceDateText), terms.DaysFor(r.Account));
            const int kind = g.Below(10);
            r.Total = kind == 0 ? Amount() : kind == 1 ? -g.Money(5000) : g.Money(30000);
            if (g.Below(12) == 0)
                r.DueDate.reset();  // posted without a due date
        } else if (what < 11) {
            r.Kind = JournalKind::Payment;
            r.Method = "check";
            r.Total = g.Money(40000);
            allocate(r.Total, false);
        } else if (what < 13) {
            r.Kind = JournalKind::Credit;
            allocate(ledger.Account(r.Account, {9999, 12, 31}).Credit, true);
            if (r.Allocations.empty())
                continue;
        } else if (what < 15) {
            r.Kind = JournalKind::Refund;
            r.Method = "cash";
            r.Total = g.Money(std::max<Cents>(
                1, CentsOfAmount(ledger.Account(r.Account, {9999, 12, 31}).Credit) + 50));
        } else if (what < 16) {
            r.Kind = JournalKind::WriteOff;
            if (invoices.empty())
                continue;
            r.Invoice = invoices[g.Below(static_cast<int>(invoices.size()))];
            r.Total = g.Money(3000);
            r.Reference = "small difference";
        } else {
            r.Kind = JournalKind::Void;
            if (records.size() == 1)
                continue;  // only the opening, which these journals keep
            const JournalRecord& target =
                records[1 +
                        static_cast<std::size_t>(g.Below(static_cast<int>(records.size()) - 1))];
            r.Voids = target.Number;
            r.Account = target.Account;
            r.Total = target.Total;
        }
        const bool takes = ReplayTakes(records, r, terms);
        const std::string refusal = ledger.Refusal(r);
        ASSERT_EQ(refusal.empty(), takes)
            << "step " << step << ": " << KindWord(r.Kind) << " record " << r.Number
            << " refused by the ledger with \"" << refusal << "\" after\n"
            << JournalText(records) << "proposed:\n"
            << JournalText({r});
        if (!takes) {
            ++refused;
            continue;
        }
        if (r.Kind == JournalKind::Posting)
            ++nextInvoice;
        ++taken;
        records.push_back(r);
        const Ledger after(records, posted, terms);
        for (CalendarDate day :
             {r.Date, g.Day(), g.Day(), CalendarDate{2026, 12, 20}, CalendarDate{9999, 12, 31}})
            ExpectLedgerIsReplay(after, records, terms, day);
        if (HasFailure())
            FAIL() << "after step " << step << ", " << KindWord(r.Kind) << " record " << r.Number
                   << ", the journal:\n"
                   << JournalText(records);
    }
    const Ledger last(records, posted, terms);
    for (CalendarDate day : days) ExpectLedgerIsReplay(last, records, terms, day);
    // The run took and refused enough of each to mean something.
    EXPECT_GT(taken, 150);
    EXPECT_GT(refused, 20);
}

// Three fixed seeds: the same journals on every run.
INSTANTIATE_TEST_SUITE_P(FixedSeeds, LedgerProperty, testing::Values(20270103u, 99u, 12345u));

}  // namespace
}  // namespace tw
