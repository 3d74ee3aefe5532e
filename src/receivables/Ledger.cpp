/*
 * Works out from the journal's records and the posted invoices what each account owes or has in
 * credit on a given day. The constructor hands its data to the state and calls Build once, which
 * settles the voids, gathers the invoices and notes each payment, credit, refund and write-off as
 * an amount with the day it counts from. The queries leave all of that unchanged: Standing adds up
 * the amounts dated up to the day asked for, and Accounts, Account and OldestFirst rest on it. The
 * order of the steps in Build matters, as each relies on the ones before.
 */
#include "receivables/Ledger.h"

#include <algorithm>
#include <utility>

#include "receivables/LedgerState.h"

namespace tw {

namespace {

// Invoice numbers in the order a person reads them: plain digits by their value, before texts.
bool InvoiceNumberLess(const std::string& a, const std::string& b) {
    // "9" comes before "10" because it is shorter, and "10" before "A7" because digits precede
    // texts. Numbers of equal length compare correctly as text.
    const bool digitsA = IsPlainDigits(a), digitsB = IsPlainDigits(b);
    if (digitsA != digitsB)
        return digitsA;
    if (digitsA && a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

// Oldest due first; invoices without a due date after all others.
bool DueFirst(const InvoiceStanding& a, const InvoiceStanding& b) {
    // The dates are compared only once both or neither are present. The posting and then the
    // number break ties, so the order does not depend on how the invoices were stored; OldestFirst
    // pays in this order.
    if (a.Due.has_value() != b.Due.has_value())
        return a.Due.has_value();
    if (a.Due != b.Due)
        return a.Due < b.Due;
    if (a.Posted != b.Posted)
        return a.Posted < b.Posted;
    return InvoiceNumberLess(a.Invoice, b.Invoice);
}

// The day itself is included: an amount dated on `asOf` counts.
Amount SumUpTo(const std::vector<DatedAmount>& amounts, CalendarDate asOf) {
    Amount sum;
    for (const DatedAmount& amount : amounts)
        if (amount.Date <= asOf)
            sum += amount.Value;
    return sum;
}

// The earliest day there is: what counts from it counts always.
constexpr CalendarDate FirstDay{1, 1, 1};

}  // namespace

// Without a start the date stands as it is. A payment of 1 March for an invoice that starts on 10
// March counts from 10 March.
CalendarDate LaterOf(CalendarDate date, const std::optional<CalendarDate>& start) {
    return start && *start > date ? *start : date;
}

std::string_view BucketWord(Bucket bucket) {
    // Indexed by the value of the bucket, so the words must keep the order of the enumerators.
    static constexpr std::string_view words[BucketCount] = {
        "current", "1-30", "31-60", "61-90", "over-90", "date-unknown", "credit"};
    return words[static_cast<int>(bucket)];
}

// The upper limits belong to their bucket: 30 days is still "1-30" and 31 is "31-60". An invoice
// due today, or not yet due, is current.
Bucket BucketOfDays(int days) {
    if (days <= 0)
        return Bucket::Current;
    if (days <= 30)
        return Bucket::Days1To30;
    if (days <= 60)
        return Bucket::Days31To60;
    if (days <= 90)
        return Bucket::Days61To90;
    return Bucket::Over90;
}

// Adds the account when it is new, unlike FindAccount. The index keeps positions rather than
// addresses, so it stays right as Accounts grows.
LedgerAccount& Ledger::State::AccountOf(std::string_view account) {
    auto [at, added] = AccountIndex.try_emplace(account, Accounts.size());
    if (added)
        Accounts.push_back(LedgerAccount{account, {}, {}, {}});
    return Accounts[at->second];
}

const LedgerInvoice* Ledger::State::Find(std::string_view invoice) const {
    const auto at = InvoiceIndex.find(invoice);
    return at == InvoiceIndex.end() ? nullptr : &Invoices[at->second];
}

const LedgerAccount* Ledger::State::FindAccount(std::string_view account) const {
    const auto at = AccountIndex.find(account);
    return at == AccountIndex.end() ? nullptr : &Accounts[at->second];
}

const JournalRecord* Ledger::State::Record(std::int64_t number) const {
    const auto at = RecordIndex.find(number);
    return at == RecordIndex.end() ? nullptr : &Records[at->second];
}

// Needs Records, Posted, Terms and ReadingOpening to be filled. Voids are settled first, since
// each later step skips records that do not count. All invoices are gathered before any payment is
// applied, so an allocation finds its invoice wherever the two records stand in the file.
void Ledger::State::Build() {
    RecordIndex.reserve(Records.size());
    Invoices.reserve(Posted.size() + Records.size());
    InvoiceIndex.reserve(Posted.size() + Records.size());
    // If a number occurs twice, the first record in the file keeps it.
    for (std::size_t i = 0; i < Records.size(); ++i) RecordIndex.try_emplace(Records[i].Number, i);
    // Voids point back: going from the end, whether a void counts is known before its record.
    Effective.assign(Records.size(), true);
    // Say record 5 voids 3 and record 6 voids 5. Record 6 is met first and counts, so 5 does not,
    // its void is never entered, and 3 counts again.
    for (std::size_t i = Records.size(); i-- > 0;) {
        const JournalRecord& record = Records[i];
        Effective[i] = !VoidedBy.contains(record.Number);
        if (Effective[i] && record.Kind == JournalKind::Void) {
            const auto target = RecordIndex.find(record.Voids);
            // A void that names itself or a later record has no effect, because whether those
            // count has been decided by now.
            if (target != RecordIndex.end() && target->second < i)
                VoidedBy.try_emplace(record.Voids, record.Number);
        }
    }
    auto addInvoice = [&](LedgerInvoice invoice) {
        // The first invoice to claim a number keeps it and later ones are dropped. The order of
        // the steps below is thus an order of precedence: the opening, then postings, then posted
        // summaries.
        if (InvoiceIndex.try_emplace(invoice.Invoice, Invoices.size()).second)
            Invoices.push_back(std::move(invoice));
    };
    // An invoice date that does not read leaves both Start and Due unset. With terms of 30 days,
    // an invoice of 10 January falls due on 9 February.
    auto fromInvoiceDate = [&](LedgerInvoice& invoice) {
        invoice.Start = ReadInvoiceDate(invoice.InvoiceDateText);
        if (invoice.Start)
            invoice.Due = AddDays(*invoice.Start, Terms.DaysFor(invoice.Account));
    };
    for (std::size_t i = 0; i < Records.size(); ++i) {
        const JournalRecord& record = Records[i];
        // Only the first opening that is not voided counts, so a later one can take over once the
        // first has been voided.
        if (!Effective[i] || record.Kind != JournalKind::Opening || OpeningCounts)
            continue;
        OpeningCounts = true;
        for (const OpeningInvoice& opened : record.Opening) {
            LedgerInvoice invoice{opened.Invoice,
                                  opened.Account,
                                  opened.InvoiceDateText,
                                  opened.Total,
                                  {},
                                  {},
                                  {},
                                  record.Number,
                                  opened.Settled,
                                  {},
                                  {}};
            fromInvoiceDate(invoice);
            addInvoice(std::move(invoice));
        }
    }
    for (std::size_t i = 0; i < Records.size(); ++i) {
        const JournalRecord& record = Records[i];
        // A posting brings its own dates: it counts from the record's date and keeps the due date
        // recorded with it, even a missing one, so changed terms do not move it.
        if (Effective[i] && record.Kind == JournalKind::Posting)
            addInvoice({record.Invoice,
                        record.Account,
                        record.InvoiceDateText,
                        record.Total,
                        record.Date,
                        record.Date,
                        record.DueDate,
                        record.Number,
                        false,
                        {},
                        {}});
    }
    // The choice passed in matters only while no opening counts, and only "settled" changes
    // anything here; with any other value the invoices below stay open.
    const bool allSettled = !OpeningCounts && ReadingOpening == "settled";
    for (const PostedInvoiceSummary& posted : Posted) {
        if (InvoiceIndex.contains(posted.Invoice))
            continue;
        // Record number 0 marks an invoice that no journal record brought in, which is what Holds
        // tests for.
        LedgerInvoice invoice{posted.Invoice,
                              posted.Account,
                              posted.InvoiceDateText,
                              posted.Total,
                              {},
                              {},
                              {},
                              0,
                              allSettled,
                              {},
                              {}};
        fromInvoiceDate(invoice);
        addInvoice(std::move(invoice));
    }
    for (std::size_t i = 0; i < Invoices.size(); ++i) {
        const LedgerInvoice& invoice = Invoices[i];
        // Settled invoices and those of 0.00 stay findable by number but weigh on no account.
        if (invoice.Settled || invoice.Total == Amount())
            continue;
        LedgerAccount& account = AccountOf(invoice.Account);
        account.Invoices.push_back(i);
        // A return: its amount is credit from its posting on.
        if (invoice.Total < Amount()) {
            // A return of -40.00 gives 40.00 of credit. If its date does not read, the credit
            // counts from the first day there is, so it is never left out.
            account.CreditMoves.push_back(
                {invoice.Start.value_or(FirstDay), -invoice.Total, invoice.Record});
            account.Sources.push_back(invoice.Record);
        }
    }
    // An allocation counts only for an invoice of the account that has money to be paid;
    // any other stays credit (the check names it).
    auto payable = [&](const JournalRecord& record, std::string_view number) {
        const auto at = InvoiceIndex.find(number);
        if (at == InvoiceIndex.end())
            return static_cast<LedgerInvoice*>(nullptr);
        LedgerInvoice& invoice = Invoices[at->second];
        const bool counts =
            !invoice.Settled && invoice.Account == record.Account && invoice.Total > Amount();
        return counts ? &invoice : nullptr;
    };
    for (std::size_t i = 0; i < Records.size(); ++i) {
        const JournalRecord& record = Records[i];
        if (!Effective[i])
            continue;
        switch (record.Kind) {
            case JournalKind::Payment:
            case JournalKind::Credit: {
                LedgerAccount& account = AccountOf(record.Account);
                if (record.Kind == JournalKind::Payment) {
                    // The whole payment enters as credit, and each allocation that counts takes
                    // its share out again: 100.00 with 60.00 applied leaves 40.00. A credit record
                    // brings in no money, so its allocations draw on credit the account already
                    // has.
                    account.CreditMoves.push_back({record.Date, record.Total, record.Number});
                    account.Sources.push_back(record.Number);
                }
                for (const Allocation& allocation : record.Allocations) {
                    if (LedgerInvoice* invoice = payable(record, allocation.Invoice)) {
                        const CalendarDate from = LaterOf(record.Date, invoice->Start);
                        // Both entries carry the same day, so on any date the money is either
                        // credit or paid on the invoice, never both.
                        invoice->Paid.push_back({from, allocation.Paid, record.Number});
                        account.CreditMoves.push_back({from, -allocation.Paid, record.Number});
                    }
                }
                break;
            }
            case JournalKind::Refund:
                AccountOf(record.Account)
                    .CreditMoves.push_back({record.Date, -record.Total, record.Number});
                break;
            case JournalKind::WriteOff:
                // A write-off lowers what is open on the invoice and leaves the account's credit
                // alone. If the invoice cannot be paid, the write-off changes nothing.
                if (LedgerInvoice* invoice = payable(record, record.Invoice))
                    invoice->WrittenOff.push_back(
                        {LaterOf(record.Date, invoice->Start), record.Total, record.Number});
                break;
            // Openings and postings became invoices above, and voids have done their work through
            // Effective.
            default:
                break;
        }
    }
}

AccountStanding Ledger::State::Standing(const LedgerAccount& account, CalendarDate asOf) const {
    AccountStanding standing;
    standing.Account = std::string(account.Account);
    Amount overpaid;
    for (std::size_t index : account.Invoices) {
        const LedgerInvoice& invoice = Invoices[index];
        // Returns are skipped because they are in CreditMoves already. An invoice that starts
        // after the day asked for is not owed yet, while one without a start counts on any day.
        if (invoice.Total <= Amount() || (invoice.Start && *invoice.Start > asOf))
            continue;
        InvoiceStanding entry{std::string(invoice.Invoice),
                              std::string(invoice.Account),
                              std::string(invoice.InvoiceDateText),
                              invoice.Posted,
                              invoice.Due,
                              invoice.Total,
                              SumUpTo(invoice.Paid, asOf),
                              SumUpTo(invoice.WrittenOff, asOf),
                              {},
                              0,
                              Bucket::DateUnknown};
        entry.Open = entry.Total - entry.Paid - entry.WrittenOff;
        // With a total of 100.00, 80.00 paid and 30.00 written off, open comes to -10.00. The
        // 10.00 is passed on to the account's credit and the invoice counts as paid.
        if (entry.Open < Amount()) {
            overpaid += -entry.Open;
            entry.Open = Amount();
        }
        if (entry.Open == Amount())
            continue;
        // Without a due date the entry keeps the bucket for unknown dates and 0 days. One due on
        // 10 March is 35 days past due on 14 April and falls in "31-60".
        if (entry.Due) {
            entry.DaysPastDue = DaysFrom(*entry.Due, asOf);
            entry.Where = BucketOfDays(entry.DaysPastDue);
        }
        standing.Buckets[static_cast<int>(entry.Where)] += entry.Open;
        standing.OpenInvoices.push_back(std::move(entry));
    }
    std::sort(standing.OpenInvoices.begin(), standing.OpenInvoices.end(), DueFirst);
    standing.Credit = SumUpTo(account.CreditMoves, asOf) + overpaid;
    standing.Buckets[static_cast<int>(Bucket::Credit)] = standing.Credit;
    // The loop relies on Credit coming after all buckets of open invoices. With 150.00 open and
    // 40.00 in credit, the balance is 110.00.
    for (int bucket = 0; bucket < static_cast<int>(Bucket::Credit); ++bucket)
        standing.Balance += standing.Buckets[bucket];
    standing.Balance = standing.Balance - standing.Credit;
    return standing;
}

Ledger::Ledger(std::vector<JournalRecord> records, std::vector<PostedInvoiceSummary> posted,
               PaymentTerms terms, std::optional<std::string> readingOpening)
    : state_(std::make_unique<State>()) {
    state_->Records = std::move(records);
    state_->Posted = std::move(posted);
    state_->Terms = std::move(terms);
    state_->ReadingOpening = std::move(readingOpening);
    // Has to come last, as Build reads all four members set above.
    state_->Build();
}

// Defaulted here, where State is a complete type, because destroying the pointer to it requires
// that. A ledger that was moved from has no state and may only be assigned to or destroyed.
Ledger::~Ledger() = default;
Ledger::Ledger(Ledger&&) noexcept = default;
Ledger& Ledger::operator=(Ledger&&) noexcept = default;

std::vector<AccountStanding> Ledger::Accounts(CalendarDate asOf) const {
    // Pointers are sorted instead of the accounts, whose positions AccountIndex relies on.
    std::vector<const LedgerAccount*> accounts;
    for (const LedgerAccount& account : state_->Accounts) accounts.push_back(&account);
    std::sort(accounts.begin(), accounts.end(), [](const LedgerAccount* a, const LedgerAccount* b) {
        return a->Account < b->Account;
    });
    std::vector<AccountStanding> standings;
    for (const LedgerAccount* account : accounts) {
        AccountStanding standing = state_->Standing(*account, asOf);
        // Accounts with nothing open and no credit are left out. The test is for any credit but
        // zero, so refunds beyond the credit still show the account.
        if (!standing.OpenInvoices.empty() || standing.Credit != Amount())
            standings.push_back(std::move(standing));
    }
    return standings;
}

// An unknown account gets an empty standing under its name and is not added to the ledger.
AccountStanding Ledger::Account(std::string_view account, CalendarDate asOf) const {
    if (const LedgerAccount* held = state_->FindAccount(account))
        return state_->Standing(*held, asOf);
    AccountStanding none;
    none.Account = std::string(account);
    return none;
}

// Both end days are included, and voided records are listed too, in the order of the file. The
// pointers lead into the ledger's own records and must not outlive them.
std::vector<const JournalRecord*> Ledger::RecordsOf(std::string_view account, CalendarDate from,
                                                    CalendarDate to) const {
    std::vector<const JournalRecord*> records;
    for (const JournalRecord& record : state_->Records)
        if (record.Account == account && from <= record.Date && record.Date <= to)
            records.push_back(&record);
    return records;
}

std::int64_t Ledger::NextNumber() const {
    // Takes the highest number rather than the last, and voided records count, so no number is
    // given twice. An empty journal starts at 1.
    std::int64_t highest = 0;
    for (const JournalRecord& record : state_->Records) highest = std::max(highest, record.Number);
    return highest + 1;
}

bool Ledger::HasOpening() const {
    return state_->OpeningCounts;
}

bool Ledger::Holds(std::string_view invoice) const {
    const LedgerInvoice* held = state_->Find(invoice);
    return held != nullptr && held->Record != 0;
}

const std::vector<JournalRecord>& Ledger::Records() const {
    return state_->Records;
}

bool Ledger::IsVoided(std::int64_t number) const {
    // Only voids that count are entered, so a record whose void was itself voided is not reported.
    return state_->VoidedBy.contains(number);
}

std::vector<Allocation> Ledger::OldestFirst(std::string_view account, Amount amount,
                                            CalendarDate asOf) const {
    std::vector<Allocation> allocations;
    const AccountStanding now = Account(account, asOf);
    // Payments dated after `asOf` are missing from `now`. If 100.00 is open today but 70.00 of it
    // is paid by a record dated next week, only 30.00 may still be applied.
    const AccountStanding ever = Account(account, LastDay);
    std::unordered_map<std::string, Amount> openEver;
    for (const InvoiceStanding& invoice : ever.OpenInvoices)
        openEver[invoice.Invoice] = invoice.Open;
    for (const InvoiceStanding& invoice : now.OpenInvoices) {
        if (amount <= Amount())
            break;
        // An invoice no longer open in `ever` has no entry, so the lookup gives zero and the test
        // below passes over it to the next.
        Amount paid = std::min({invoice.Open, openEver[invoice.Invoice], amount});
        if (paid <= Amount())
            continue;
        allocations.push_back({invoice.Invoice, paid});
        amount = amount - paid;
    }
    return allocations;
}

}  // namespace tw
