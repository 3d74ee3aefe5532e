// What a Ledger works its figures out from, once the journal's voids are applied: each invoice
// with the money that came to it and when, each account's credit as dated amounts in and out.
// Shared by the ledger's figures (Ledger.cpp) and its refusals (LedgerRefusal.cpp) only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "receivables/Ledger.h"

namespace tw {

// An amount that counts from its date on.
struct DatedAmount {
    CalendarDate Date;
    Amount Value;
    std::int64_t Record = 0;
};

// The texts of invoices and accounts are views of the ledger's own records and posted invoices,
// which do not change once the ledger is built.
struct LedgerInvoice {
    std::string_view Invoice, Account, InvoiceDateText;
    Amount Total;
    std::optional<CalendarDate> Start;  // counts from: posting date, else invoice date, else always
    std::optional<CalendarDate> Posted, Due;
    std::int64_t Record = 0;  // the posting record, or the opening's; 0 from "win_f6.pas" alone
    bool Settled = false;     // by the opening: no receivable at all
    std::vector<DatedAmount> Paid, WrittenOff;
};

struct LedgerAccount {
    std::string_view Account;
    std::vector<std::size_t> Invoices;  // into State::Invoices
    // Money into the credit (payments, returns: positive) and out of it (allocations, credit
    // applied, refunds: negative).
    std::vector<DatedAmount> CreditMoves;
    std::vector<std::int64_t> Sources;  // records whose money became credit: payments, returns
};

struct Ledger::State {
    std::vector<JournalRecord> Records;
    std::vector<PostedInvoiceSummary> Posted;
    PaymentTerms Terms;
    std::optional<std::string> ReadingOpening;

    std::vector<bool> Effective;  // by index into Records: not voided
    std::unordered_map<std::int64_t, std::size_t> RecordIndex;
    std::unordered_map<std::int64_t, std::int64_t> VoidedBy;  // effective voids only
    std::vector<LedgerInvoice> Invoices;
    std::unordered_map<std::string_view, std::size_t> InvoiceIndex;
    std::vector<LedgerAccount> Accounts;
    std::unordered_map<std::string_view, std::size_t> AccountIndex;
    bool OpeningCounts = false;

    void Build();
    LedgerAccount& AccountOf(std::string_view account);
    const LedgerInvoice* Find(std::string_view invoice) const;
    const LedgerAccount* FindAccount(std::string_view account) const;
    const JournalRecord* Record(std::int64_t number) const;
    AccountStanding Standing(const LedgerAccount& account, CalendarDate asOf) const;
};

// The latest day there is: "as of now and ever after".
inline constexpr CalendarDate LastDay{9999, 12, 31};

// The later of the two; `start` unknown counts as no later.
CalendarDate LaterOf(CalendarDate date, const std::optional<CalendarDate>& start);

}  // namespace tw
