// The receivables journal file "receivables-journal.pas": read record by record with the line
// of each, appended to only through the safe append of the invoice database, created only with
// its opening record and never over an existing journal.
// Not responsible for the records' text (JournalRecord.h) nor for their sums (Ledger.h).
#pragma once

#include <span>
#include <vector>

#include "platform/Host.h"
#include "receivables/JournalRecord.h"

namespace tw {

struct JournalFault {
    int Line = 0;
    std::string Text;
    bool operator==(const JournalFault&) const = default;
};

struct JournalRead {
    std::vector<JournalRecord> Records;  // in file order, voided ones included
    std::vector<JournalFault> Faults;    // records that do not read, with their lines
    bool CutOffAtEnd = false;  // a record at the very end was cut off (an append under way)
};

// The most of any one line of the journal that is kept; the bytes past it are counted only.
inline constexpr std::size_t JournalKeptLineBytes = 512;

// Missing file: no records, no faults. A record cut off at the very end (its last line
// without a line end, or fewer lines than its kind has) is left out and flagged CutOffAtEnd,
// never a fault. A record that does not read is a fault naming its line and is left out.
JournalRead ReadJournal(Host& host);

bool JournalExists(Host& host);

// Appends the record as DataFileWriter appends to "win_f6.pas": whole or not at all, synced.
// False, with nothing written, when the record has no text (JournalRecordText).
bool AppendJournalRecord(Host& host, const JournalRecord& record);

// Creates the journal holding `opening` and then `following`, in one step: written to the
// scratch file, synced, and given the journal's name without replacing anything, so that a stop
// leaves no journal or all of them; a journal that exists already stops it as a failed step
// does. False, with nothing written, when a record has no text or `opening` is no opening
// numbered 1.
bool CreateJournalWithOpening(Host& host, const JournalRecord& opening,
                              std::span<const JournalRecord> following = {});

}  // namespace tw
