// A plain replay of a receivables journal for the ledger's property test, written apart from
// the program's ledger: whole cents, which records stand worked out by their definition, and
// the records taken one after the other for the figures as of a day; and whether the replay
// would take a record: no money more than there was on any day, no record leaning on one
// taken away.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "receivables/Ledger.h"

namespace tw::test {

using Cents = std::int64_t;

inline Cents CentsOfAmount(Amount amount) {
    return static_cast<Cents>(amount.InUnits() / Amount::UnitsPerCent);
}

// The replay: whole cents, the records taken one after the other.
struct ModelInvoice {
    std::string Account;
    Cents Total = 0;
    std::optional<CalendarDate> Start, Due;
    bool Settled = false;
    Cents Paid = 0, WrittenOff = 0;
};

struct ModelFigures {
    std::map<std::string, ModelInvoice> Invoices;  // counted as of the day
    std::map<std::string, Cents> Credit;
    Cents Invoiced = 0, OpeningSettled = 0, Received = 0, Refunded = 0, WrittenOff = 0;
};

// Which records stand: a record stands unless a void of it stands (so a void of a void puts
// its record back, and voiding that void takes it away again).
inline std::vector<bool> Standing(const std::vector<JournalRecord>& records) {
    std::map<std::int64_t, std::vector<std::size_t>> voidsOf;
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i].Kind == JournalKind::Void)
            voidsOf[records[i].Voids].push_back(i);
    std::vector<int> known(records.size(), -1);
    std::function<bool(std::size_t)> stands = [&](std::size_t i) {
        if (known[i] < 0) {
            known[i] = 1;
            for (std::size_t v : voidsOf[records[i].Number])
                if (stands(v))
                    known[i] = 0;
        }
        return known[i] == 1;
    };
    std::vector<bool> result;
    for (std::size_t i = 0; i < records.size(); ++i) result.push_back(stands(i));
    return result;
}

inline ModelFigures Replay(const std::vector<JournalRecord>& records, const PaymentTerms& terms,
                           CalendarDate day) {
    ModelFigures figures;
    const std::vector<bool> stands = Standing(records);
    std::map<std::string, ModelInvoice> all;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const JournalRecord& r = records[i];
        if (!stands[i])
            continue;
        if (r.Kind == JournalKind::Opening) {
            for (const OpeningInvoice& o : r.Opening) {
                ModelInvoice invoice{o.Account,
                                     CentsOfAmount(o.Total),
                                     ReadInvoiceDate(o.InvoiceDateText),
                                     {},
                                     o.Settled};
                if (invoice.Start)
                    invoice.Due = AddDays(*invoice.Start, terms.DaysFor(o.Account));
                all[o.Invoice] = invoice;
            }
        } else if (r.Kind == JournalKind::Posting) {
            all[r.Invoice] = {r.Account, CentsOfAmount(r.Total), r.Date, r.DueDate, false};
        }
    }
    for (auto& [number, invoice] : all) {
        if (invoice.Start && *invoice.Start > day)
            continue;
        figures.Invoiced += invoice.Total;
        if (invoice.Settled) {
            figures.OpeningSettled += invoice.Total;
            continue;
        }
        if (invoice.Total < 0)
            figures.Credit[invoice.Account] -= invoice.Total;
        if (invoice.Total > 0)
            figures.Invoices[number] = invoice;
    }
    auto from = [&](const JournalRecord& r, const std::string& number) {
        const std::optional<CalendarDate> start = all.at(number).Start;
        return start && *start > r.Date ? *start : r.Date;
    };
    for (std::size_t i = 0; i < records.size(); ++i) {
        const JournalRecord& r = records[i];
        if (!stands[i])
            continue;
        if (r.Kind == JournalKind::Payment && r.Date <= day) {
            figures.Credit[r.Account] += CentsOfAmount(r.Total);
            figures.Received += CentsOfAmount(r.Total);
        }
        if (r.Kind == JournalKind::Payment || r.Kind == JournalKind::Credit) {
            for (const Allocation& a : r.Allocations) {
                // Money for an invoice with nothing to pay stays credit (and is refused).
                if (from(r, a.Invoice) > day || !figures.Invoices.contains(a.Invoice))
                    continue;
                figures.Invoices.at(a.Invoice).Paid += CentsOfAmount(a.Paid);
                figures.Credit[r.Account] -= CentsOfAmount(a.Paid);
            }
        }
        if (r.Kind == JournalKind::Refund && r.Date <= day) {
            figures.Credit[r.Account] -= CentsOfAmount(r.Total);
            figures.Refunded += CentsOfAmount(r.Total);
        }
        if (r.Kind == JournalKind::WriteOff && from(r, r.Invoice) <= day &&
            figures.Invoices.contains(r.Invoice)) {
            figures.Invoices.at(r.Invoice).WrittenOff += CentsOfAmount(r.Total);
            figures.WrittenOff += CentsOfAmount(r.Total);
        }
    }
    return figures;
}

// Whether the replay takes `proposed` after `records`: the money is never more than there was,
// on any day, and no record leans on one taken away.
inline bool ReplayTakes(std::vector<JournalRecord> records, const JournalRecord& proposed,
                        const PaymentTerms& terms) {
    if (proposed.Kind == JournalKind::Void) {
        const std::vector<bool> before = Standing(records);
        auto target = std::find_if(records.begin(), records.end(), [&](const JournalRecord& r) {
            return r.Number == proposed.Voids;
        });
        if (target == records.end() || !before[target - records.begin()])
            return false;
    }
    records.push_back(proposed);
    // Afterwards every record standing pays, and every posting standing posts, an invoice that
    // stands, once, of its own account.
    const std::vector<bool> stands = Standing(records);
    std::map<std::string, std::string> accountOf;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (!stands[i])
            continue;
        for (const OpeningInvoice& o : records[i].Opening) accountOf[o.Invoice] = o.Account;
        if (records[i].Kind == JournalKind::Posting &&
            !accountOf.emplace(records[i].Invoice, records[i].Account).second)
            return false;
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (!stands[i])
            continue;
        std::vector<std::string> paid;
        for (const Allocation& a : records[i].Allocations) paid.push_back(a.Invoice);
        if (records[i].Kind == JournalKind::WriteOff)
            paid.push_back(records[i].Invoice);
        for (const std::string& invoice : paid)
            if (!accountOf.contains(invoice) || accountOf[invoice] != records[i].Account)
                return false;
    }
    std::set<std::string> named;
    Cents applied = 0;
    for (const Allocation& a : proposed.Allocations) {
        if (!accountOf.contains(a.Invoice) || accountOf[a.Invoice] != proposed.Account ||
            !named.insert(a.Invoice).second)
            return false;
        applied += CentsOfAmount(a.Paid);
    }
    if (proposed.Kind == JournalKind::Payment && applied > CentsOfAmount(proposed.Total))
        return false;
    // Money moves only on the days of the records and of the invoices they pay.
    std::set<CalendarDate> days;
    for (const JournalRecord& r : records) {
        days.insert(r.Date);
        for (const OpeningInvoice& o : r.Opening)
            if (const std::optional<CalendarDate> dated = ReadInvoiceDate(o.InvoiceDateText))
                days.insert(*dated);
    }
    for (CalendarDate day : days) {
        const ModelFigures figures = Replay(records, terms, day);
        for (const auto& [account, credit] : figures.Credit)
            if (credit < 0)
                return false;
        for (const auto& [number, invoice] : figures.Invoices)
            if (invoice.Paid + invoice.WrittenOff > invoice.Total)
                return false;
    }
    // Settled invoices and those of no money to pay take no allocation.
    const ModelFigures ever = Replay(records, terms, {9999, 12, 31});
    for (const Allocation& a : proposed.Allocations)
        if (!ever.Invoices.contains(a.Invoice))
            return false;
    if (proposed.Kind == JournalKind::WriteOff && !ever.Invoices.contains(proposed.Invoice))
        return false;
    return true;
}

// Current up to the due day itself, then 1-30, 31-60, 61-90 and over 90 days past it.
inline Bucket ModelBucket(int daysPast) {
    const Bucket past[] = {Bucket::Days1To30, Bucket::Days31To60, Bucket::Days61To90};
    return daysPast < 1    ? Bucket::Current
           : daysPast > 90 ? Bucket::Over90
                           : past[(daysPast - 1) / 30];
}

}  // namespace tw::test
