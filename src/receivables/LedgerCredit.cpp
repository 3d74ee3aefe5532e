// Where an account's credit came from and how much of each is left.
#include <algorithm>

#include "receivables/LedgerState.h"

namespace tw {

// Gathers returns and payments as sources, takes each payment's own allocations from it, then
// draws the other uses from the sources by date. Moves after `asOf` are skipped, so a refund dated
// next month still leaves its money here today.
std::vector<CreditSource> Ledger::CreditSources(std::string_view account, CalendarDate asOf) const {
    const State& s = *state_;
    const LedgerAccount* held = s.FindAccount(account);
    if (held == nullptr)
        return {};
    std::vector<CreditSource> sources;
    for (std::size_t index : held->Invoices) {
        const LedgerInvoice& invoice = s.Invoices[index];
        // A return has a negative total, so its sign is turned. Without a start date it counts for
        // any `asOf` and sorts first, as year 1.
        if (invoice.Total < Amount() && (!invoice.Start || *invoice.Start <= asOf))
            sources.push_back({invoice.Record, "return " + std::string(invoice.Invoice),
                               invoice.Start.value_or(CalendarDate{1, 1, 1}), -invoice.Total});
    }
    // A payment's own allocations take from it alone; credit applied and refunds take from
    // the oldest money first.
    std::vector<DatedAmount> used;
    for (const DatedAmount& move : held->CreditMoves) {
        if (move.Date > asOf)
            continue;
        const JournalRecord* record = s.Record(move.Record);
        const bool payment = record != nullptr && record->Kind == JournalKind::Payment;
        if (payment && move.Value > Amount()) {
            sources.push_back(
                {move.Record, "payment " + std::to_string(move.Record), move.Date, move.Value});
        } else if (payment) {
            for (CreditSource& source : sources)
                if (source.Record == move.Record && source.What.starts_with("payment"))
                    source.Left += move.Value;
        } else if (move.Value < Amount()) {
            // Positive moves of other records match no branch: returns were listed from the
            // invoices above.
            used.push_back(move);
        }
    }
    std::stable_sort(sources.begin(), sources.end(),
                     [](const CreditSource& a, const CreditSource& b) { return a.Date < b.Date; });
    std::stable_sort(used.begin(), used.end(),
                     [](const DatedAmount& a, const DatedAmount& b) { return a.Date < b.Date; });
    std::size_t next = 0;
    // `next` carries over between moves, and the break keeps it on a source with money left. With
    // sources of 50.00 and 30.00, a use of 60.00 empties the first and leaves 20.00 in the second,
    // where a later use of 10.00 starts.
    for (const DatedAmount& move : used) {
        Amount wanted = -move.Value;
        for (; next < sources.size() && wanted > Amount(); ++next) {
            const Amount taken = std::min(wanted, sources[next].Left);
            sources[next].Left = sources[next].Left - taken;
            wanted = wanted - taken;
            if (sources[next].Left > Amount())
                break;
        }
    }
    std::erase_if(sources, [](const CreditSource& source) { return source.Left <= Amount(); });
    return sources;
}

}  // namespace tw
