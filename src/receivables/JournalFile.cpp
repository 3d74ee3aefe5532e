// The receivables journal file: reading, the safe append, the creation with the opening.
#include "receivables/JournalFile.h"

#include "datafiles/DataFileNames.h"

namespace tw {

JournalRead ReadJournal(Host&) {
    return {};
}
bool JournalExists(Host&) {
    return ProbeDataFileName(ReceivablesJournalFileName);
}
void AppendJournalRecord(Host&, const JournalRecord&) {}
void CreateJournalWithOpening(Host&, const JournalRecord&) {}

}  // namespace tw
