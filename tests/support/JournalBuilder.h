// The tests' way to write a receivables journal as the commands write it: the opening first,
// then postings, payments, credit applied, refunds, write-offs and voids numbered on, in cents
// and days of January 2027.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "receivables/Ledger.h"

namespace tw::test {

inline Amount C(std::int64_t cents) {
    return Amount::FromCents(cents);
}

inline CalendarDate Jan(int day) {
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

}  // namespace tw::test
