/*
 * Cancels a journal record by adding another that names it, leaving the original in place. The
 * user picks a number, with the latest record still in force offered; the ledger decides whether
 * it may be voided, and a Yes appends the void.
 */
#include "entry/VoidRecord.h"

#include <algorithm>
#include <set>
#include <string>

#include "entry/EntrySteps.h"
#include "entry/ReceivablesSteps.h"
#include "model/Amount.h"
#include "model/CalendarDate.h"
#include "receivables/JournalFile.h"

namespace tw {

namespace {

constexpr std::string_view Caption = "VOID";

// The last record that still counts and is no void itself: the one most likely meant.
const JournalRecord* LastStanding(const std::vector<JournalRecord>& records) {
    // Numbers cancelled by a void are gathered first, so the backward walk can skip them. With
    // payments 2 and 3 and a void 4 of record 3, record 2 is offered.
    std::set<std::int64_t> voided;
    for (const JournalRecord& record : records) {
        if (record.Kind == JournalKind::Void)
            voided.insert(record.Voids);
    }
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        if (it->Kind != JournalKind::Void && !voided.contains(it->Number))
            return &*it;
    }
    // When nothing is left in force the last record is offered anyway. The pointer leads into the
    // caller's vector and is valid only while that stays unchanged.
    return records.empty() ? nullptr : &records.back();
}

// What a record is, in words, by its kind (JournalKind's order).
constexpr std::string_view KindPhrases[] = {
    "the opening", "a posting",   "a payment", "a credit application",
    "a refund",    "a write-off", "a void",    "a record of deleted invoices"};

// "a payment of 1,234.00 from A100 dated 2027-01-03".
std::string Described(const JournalRecord& record) {
    // The kind's numeric value indexes the table, so a new JournalKind needs its phrase at the
    // same position or this reads the wrong entry or past the end.
    std::string text = std::string(KindPhrases[static_cast<std::size_t>(record.Kind)]) + " of " +
                       entry::Money(record.Total);
    if (!record.Account.empty())
        text += (record.Kind == JournalKind::Payment ? " from " : " of ") + record.Account;
    if (!record.Invoice.empty())
        text += ", invoice " + record.Invoice;
    return text + " dated " + IsoDateText(record.Date);
}

}  // namespace

void RunVoidRecord(Host& host) {
    // Has to come before OpenBooks, which would otherwise ask a shop without a journal how its
    // invoices count.
    if (!JournalExists(host)) {
        entry::Refuse(host, "No receivables are recorded yet: there is nothing to void.");
        return;
    }
    std::optional<entry::Books> books = entry::OpenBooks(host, Caption);
    if (!books)
        return;
    const std::vector<JournalRecord>& records = books->Figures.Records();
    const JournalRecord* last = LastStanding(records);
    std::string text = last ? std::to_string(last->Number) : std::string();
    if (!entry::Ask(host, Caption, "Number of the record to void:", text,
                    entry::ShortTextCapacity)) {
        return;
    }
    std::int64_t number = 0;
    // Text that is not a plain number takes the same path as an unknown number and gets the same
    // refusal.
    const auto found = IsPlainDigits(text) && ParseWholeNumber(text, number)
                           ? std::find_if(records.begin(), records.end(),
                                          [number](const JournalRecord& record) {
                                              return record.Number == number;
                                          })
                           : records.end();
    if (found == records.end()) {
        entry::Refuse(host, "There is no record " + text + " in the journal.");
        return;
    }
    JournalRecord voiding;
    voiding.Kind = JournalKind::Void;
    voiding.Date = entry::TodayOf(host);
    // Account and total are copied from the voided record, so the void carries them itself.
    voiding.Account = found->Account;
    voiding.Total = found->Total;
    voiding.Voids = found->Number;
    if (const std::string refusal = books->Figures.Refusal(voiding); !refusal.empty()) {
        entry::Refuse(host, refusal);
        return;
    }
    std::string question = "Void record " + text + ", " + Described(*found) + "?";
    // These are the kinds that carry allocations to invoices, so voiding them reopens balances.
    if (found->Kind == JournalKind::Payment || found->Kind == JournalKind::Credit)
        question += "\r\rWhat it paid becomes open again.";
    if (!entry::Confirm(host, Caption, question))
        return;
    const std::int64_t recorded = entry::RecordInBooks(host, *books, voiding);
    entry::Recorded(
        host, "Record Voided",
        "Void " + std::to_string(recorded) + " recorded: record " + text + " no longer counts.");
}

}  // namespace tw
