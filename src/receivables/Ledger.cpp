// Who owes what, as of a date, from the journal and the posted invoices.
#include "receivables/Ledger.h"

namespace tw {

struct Ledger::State {
    std::vector<JournalRecord> records;
    std::vector<PostedInvoiceSummary> posted;
    PaymentTerms terms;
    std::optional<std::string> readingOpening;
};

std::vector<PostedInvoiceSummary> ReadPostedInvoiceSummaries(Host&) {
    return {};
}

std::string_view BucketWord(Bucket bucket) {
    static constexpr std::string_view words[BucketCount] = {
        "current", "1-30", "31-60", "61-90", "over-90", "date-unknown", "credit"};
    return words[static_cast<int>(bucket)];
}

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

Ledger::Ledger(std::vector<JournalRecord> records, std::vector<PostedInvoiceSummary> posted,
               PaymentTerms terms, std::optional<std::string> readingOpening)
    : state_(std::make_unique<State>(State{std::move(records), std::move(posted), std::move(terms),
                                           std::move(readingOpening)})) {}
Ledger::~Ledger() = default;
Ledger::Ledger(Ledger&&) noexcept = default;
Ledger& Ledger::operator=(Ledger&&) noexcept = default;

std::vector<AccountStanding> Ledger::Accounts(CalendarDate) const {
    return {};
}
AccountStanding Ledger::Account(std::string_view account, CalendarDate) const {
    AccountStanding standing;
    standing.Account = std::string(account);
    return standing;
}
std::vector<CreditSource> Ledger::CreditSources(std::string_view, CalendarDate) const {
    return {};
}
std::vector<const JournalRecord*> Ledger::RecordsOf(std::string_view, CalendarDate,
                                                    CalendarDate) const {
    return {};
}
std::string Ledger::Refusal(const JournalRecord&) const {
    return {};
}
std::int64_t Ledger::NextNumber() const {
    return state_->records.empty() ? 1 : state_->records.back().Number + 1;
}
bool Ledger::HasOpening() const {
    return !state_->records.empty() && state_->records.front().Kind == JournalKind::Opening;
}
bool Ledger::Holds(std::string_view) const {
    return false;
}
const std::vector<JournalRecord>& Ledger::Records() const {
    return state_->records;
}
bool Ledger::IsVoided(std::int64_t) const {
    return false;
}
std::vector<Allocation> Ledger::OldestFirst(std::string_view, Amount, CalendarDate) const {
    return {};
}

JournalRecord MakeOpening(const std::vector<PostedInvoiceSummary>&, std::string_view choice,
                          CalendarDate today) {
    JournalRecord opening;
    opening.Number = 1;
    opening.Kind = JournalKind::Opening;
    opening.Date = today;
    opening.OpeningChoice = std::string(choice);
    return opening;
}

}  // namespace tw
