// The ledger over 10,000 accounts, 100,000 posted invoices and 150,000 payments (a third of
// them partial, one in twenty voided), built from the records already read, and the aged
// list of every account as of a day: what each receivables question costs once the files
// are read.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "receivables/Ledger.h"

namespace {

using namespace tw;

// Builds the records in memory, numbered by position: the opening comes first, so the first
// posting is number 2. Each payment is allocated to an invoice of its own account.
struct LargeJournal {
    std::vector<JournalRecord> Records;
    LargeJournal() {
        constexpr int Accounts = 10'000, Invoices = 100'000, Payments = 150'000;
        Records.push_back(MakeOpening({}, "open", {2026, 1, 1}));
        // The returned reference points into Records and holds only until the next add, which may
        // reallocate the vector.
        auto add = [&](JournalKind kind, int account, CalendarDate day,
                       std::int64_t cents) -> JournalRecord& {
            JournalRecord r;
            r.Number = static_cast<std::int64_t>(Records.size()) + 1;
            r.Kind = kind;
            r.Account = "C" + std::to_string(account);
            r.Date = day;
            r.Total = Amount::FromCents(cents);
            Records.push_back(std::move(r));
            return Records.back();
        };
        for (int i = 0; i < Invoices; ++i) {
            // Totals run from 100.00 to 109.76.
            JournalRecord& r = add(JournalKind::Posting, i % Accounts,
                                   AddDays({2026, 1, 1}, i % 365), 10'000 + i % 977);
            r.Invoice = std::to_string(1001 + i);
            r.InvoiceDateText = InvoiceDateText(r.Date);
            r.DueDate = AddDays(r.Date, 30);
        }
        // The first 50,000 invoices are paid twice, the rest once. Two payments come to 60.00 at
        // most, so no invoice is paid in full.
        for (int i = 0; i < Payments; ++i) {
            const int invoice = i % Invoices;
            const std::int64_t cents = i % 3 == 0 ? 2'500 : 3'000;
            // Dated 19 days after the invoice's posting, so the latest ones fall in 2027.
            JournalRecord& r = add(JournalKind::Payment, invoice % Accounts,
                                   AddDays({2026, 1, 20}, invoice % 365), cents);
            r.Method = "check";
            r.Allocations = {{std::to_string(1001 + invoice), Amount::FromCents(cents)}};
            if (i % 20 == 0) {
                // A copy, because adding the void may move the records and leave r dangling.
                const JournalRecord paid = r;
                add(JournalKind::Void, invoice % Accounts, paid.Date, cents).Voids = paid.Number;
            }
        }
    }
};

const LargeJournal& Journal() {
    // Built once, on the first call, which BuildAndAge makes before its timed loop.
    static const LargeJournal journal;
    return journal;
}

void BuildAndAge(benchmark::State& state) {
    const LargeJournal& journal = Journal();
    for (auto _ : state) {
        // Constructed anew in each iteration, so the time covers both building the ledger and
        // aging it.
        const Ledger ledger(journal.Records, {}, PaymentTerms{});
        benchmark::DoNotOptimize(ledger.Accounts({2026, 12, 31}));
    }
}
BENCHMARK(BuildAndAge)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
