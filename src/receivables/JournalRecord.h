// One record of the receivables journal "receivables-journal.pas" and its text: a marker line
// "#" and the record's number, then one field a line in the order of its kind, CR LF ends,
// Latin-1. No field may begin with "#", so a marker line is never mistaken for a field.
// Not responsible for the file (JournalFile.h) nor for what the records add up to (Ledger.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/Amount.h"
#include "model/CalendarDate.h"

namespace tw {

enum class JournalKind { Opening, Posting, Payment, Credit, Refund, WriteOff, Void, Cleared };

struct Allocation {
    std::string Invoice;
    Amount Paid;
    bool operator==(const Allocation&) const = default;
};

struct OpeningInvoice {
    std::string Invoice, Account, InvoiceDateText;
    Amount Total;
    bool Settled = false;
    bool operator==(const OpeningInvoice&) const = default;
};

struct JournalRecord {
    std::int64_t Number = 0;
    JournalKind Kind{};
    CalendarDate Date;                     // a payment's date as typed; a posting's posting date
    std::string Account;                   // empty for opening and cleared
    Amount Total;                          // a void: the voided record's amount
    std::string Invoice, InvoiceDateText;  // posting; writeoff (Invoice)
    std::optional<CalendarDate> DueDate;   // posting
    std::string Method, Reference;         // payment, refund; writeoff: Reference = reason
    std::vector<Allocation> Allocations;   // payment, credit
    std::int64_t Voids = 0;                // void
    std::string OpeningChoice;             // opening: "open", "settled", "settled-to YYYY-MM-DD"
    std::vector<OpeningInvoice> Opening;   // opening: every invoice of "win_f6.pas" then
    int FirstLine = 0;                     // the marker's line, when read
    bool operator==(const JournalRecord&) const = default;
};

inline constexpr char JournalMarker = '#';

// The payment methods, in the order they are offered.
inline constexpr std::string_view PaymentMethods[] = {"check", "cash", "card", "transfer", "other"};

// "opening", "posting", "payment", "credit", "refund", "writeoff", "void", "cleared".
std::string_view KindWord(JournalKind kind);
std::optional<JournalKind> KindOfWord(std::string_view word);

// Whether `text` may be a field of the journal: Latin-1 printable characters (no tab),
// no CR or LF, not beginning with the marker "#". The empty text may.
bool IsJournalText(std::string_view text);

// The lines of the record, each ended by CR LF, as they are appended; empty when a field
// could not be read back as written (IsJournalText fails, a count or amount out of place).
std::string JournalRecordText(const JournalRecord& record);

// Reads the fields of one record (the lines after its marker line) into `record`, whose
// Number is set. Gives "" when they read, else what is wrong, and in `faultAt` the index of
// the field at fault; `needMore` tells that the fields end before the record does. `used` is
// how many fields the record takes: any after them belong to no record.
std::string ReadJournalFields(const std::vector<std::string>& fields, JournalRecord& record,
                              std::size_t& faultAt, bool& needMore, std::size_t& used);

}  // namespace tw
