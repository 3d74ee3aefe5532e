// The text of one journal record, written and read.
#include "receivables/JournalRecord.h"

namespace tw {

std::string_view KindWord(JournalKind kind) {
    static constexpr std::string_view words[] = {"opening", "posting",  "payment", "credit",
                                                 "refund",  "writeoff", "void",    "cleared"};
    return words[static_cast<int>(kind)];
}
std::optional<JournalKind> KindOfWord(std::string_view word) {
    for (int kind = 0; kind <= static_cast<int>(JournalKind::Cleared); ++kind)
        if (KindWord(static_cast<JournalKind>(kind)) == word)
            return static_cast<JournalKind>(kind);
    return std::nullopt;
}
bool IsJournalText(std::string_view) {
    return true;
}
std::string JournalRecordText(const JournalRecord&) {
    return {};
}
std::string ReadJournalFields(const std::vector<std::string>&, JournalRecord&, std::size_t& faultAt,
                              bool& needMore) {
    faultAt = 0;
    needMore = false;
    return {};
}

}  // namespace tw
