// Who owes what, worked out afresh for each question from the journal's records, the posted
// invoices of "win_f6.pas" and the terms, as of a date: nothing here is ever stored. Also
// what may not be appended to the journal, and why, in the words the window and the modes show.
// Not responsible for reading or writing the files (JournalFile.h, PaymentTerms.h).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/Amount.h"
#include "model/CalendarDate.h"
#include "platform/Host.h"
#include "receivables/JournalRecord.h"
#include "receivables/PaymentTerms.h"

namespace tw {

// A posted invoice of "win_f6.pas" as the ledger needs it: its grand total read exactly from
// column 8 without its "$ ", 0.00 for a record with no item lines.
struct PostedInvoiceSummary {
    std::string Invoice, Account, InvoiceDateText;
    Amount Total;
    bool operator==(const PostedInvoiceSummary&) const = default;
};

std::vector<PostedInvoiceSummary> ReadPostedInvoiceSummaries(Host& host);

enum class Bucket { Current, Days1To30, Days31To60, Days61To90, Over90, DateUnknown, Credit };
inline constexpr int BucketCount = 7;

// "current", "1-30", "31-60", "61-90", "over-90", "date-unknown", "credit".
std::string_view BucketWord(Bucket bucket);

// The bucket of an invoice `daysPastDue` days past its due date (0 or less: Current).
Bucket BucketOfDays(int daysPastDue);

struct InvoiceStanding {
    std::string Invoice, Account, InvoiceDateText;
    std::optional<CalendarDate> Posted, Due;
    Amount Total, Paid, WrittenOff, Open;
    int DaysPastDue = 0;
    Bucket Where{};
};

struct AccountStanding {
    std::string Account;
    std::vector<InvoiceStanding> OpenInvoices;  // oldest due first, date unknown last
    Amount Buckets[BucketCount];                // Credit's is the credit, as a positive amount
    Amount Credit;
    Amount Balance;  // the six buckets of open money less the credit
};

// Where an account's credit came from, and how much of each is left as of the date.
struct CreditSource {
    std::int64_t Record = 0;
    std::string What;  // "payment 12", "return 1004" ...
    CalendarDate Date;
    Amount Left;
};

class Ledger {
public:
    // `records` in file order (voided ones included; voids are applied); `posted` in file
    // order. `readingOpening` ("open" or "settled") stands for the opening of a shop without a
    // journal, for a reading mode's run.
    Ledger(std::vector<JournalRecord> records, std::vector<PostedInvoiceSummary> posted,
           PaymentTerms terms, std::optional<std::string> readingOpening = {});
    ~Ledger();
    Ledger(Ledger&&) noexcept;
    Ledger& operator=(Ledger&&) noexcept;

    // Every account with money open or credit, in account order.
    std::vector<AccountStanding> Accounts(CalendarDate asOf) const;
    AccountStanding Account(std::string_view account, CalendarDate asOf) const;
    // Oldest first.
    std::vector<CreditSource> CreditSources(std::string_view account, CalendarDate asOf) const;
    // The account's records dated `from` to `to`, voids of them included, in file order.
    std::vector<const JournalRecord*> RecordsOf(std::string_view account, CalendarDate from,
                                                CalendarDate to) const;

    // Why `proposed` may not be appended, "" when it may: an allocation above what is open, to
    // another account's invoice, to an unknown invoice, the same invoice twice; a refund
    // above the credit; a void of an unknown or voided record, or one that would leave a
    // credit below 0 or an allocation above what is open (naming the records to void first);
    // a posting of a number the journal holds.
    std::string Refusal(const JournalRecord& proposed) const;

    std::int64_t NextNumber() const;
    bool HasOpening() const;
    // Whether a posting record (not voided) or the opening names the invoice.
    bool Holds(std::string_view invoice) const;
    const std::vector<JournalRecord>& Records() const;
    // Whether record `number` is voided (by a void that is not itself voided).
    bool IsVoided(std::int64_t number) const;

    // `amount` applied oldest due first over the account's open invoices as of `asOf`, each
    // the smaller of its open balance and what is left; what is left over is not allocated.
    std::vector<Allocation> OldestFirst(std::string_view account, Amount amount,
                                        CalendarDate asOf) const;

    // What the figures are worked out from; known only to the ledger's own files.
    struct State;

private:
    std::string VoidRefusal(const JournalRecord& proposed) const;

    std::unique_ptr<State> state_;
};

// The opening record for the invoices posted so far: `choice` "open", "settled" or
// "settled-to YYYY-MM-DD" (invoices dated up to that day settled, later ones and those whose
// date does not read open). Record 1, dated `today`, amount the sum of the settled totals.
JournalRecord MakeOpening(const std::vector<PostedInvoiceSummary>& posted, std::string_view choice,
                          CalendarDate today);

}  // namespace tw
