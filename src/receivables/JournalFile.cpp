#include "receivables/JournalFile.h"

#include <cstdint>
#include <string>

#include "datafiles/DataFileNames.h"
#include "datafiles/DataFileReader.h"
#include "datafiles/DataFileWriter.h"

namespace tw {

namespace {

// The lines of one record as they are read: its marker's line and number, its fields up to a
// point past which they cannot matter (the record is whole or at fault by then), and the
// lines passed over after that point.
struct PendingRecord {
    bool Active = false;
    std::string BadMarker;  // why its marker does not read: its lines are passed over
    int FirstLine = 0;
    std::int64_t Number = 0;
    std::vector<std::string> Fields;
    int Lines = 0;         // after the marker
    bool Settled = false;  // no further field can change what the record reads as
    std::size_t NextLook = 64;
    std::string CutLineFault;
};

class JournalReader {
public:
    explicit JournalReader(JournalRead& read) : read_(read) {}

    void Line(std::string_view text, int number, std::uint64_t length) {
        if (text.starts_with(JournalMarker)) {
            Finish(false);
            Begin(text, number);
            return;
        }
        if (!pending_.Active) {
            if (!straying_)
                Fault(number,
                      "the line belongs to no record: a record begins with \"#\" and "
                      "its number");
            straying_ = true;
            return;
        }
        ++pending_.Lines;
        if (!pending_.BadMarker.empty() || pending_.Settled)
            return;
        if (length > text.size() && pending_.CutLineFault.empty())
            pending_.CutLineFault = "line " + std::to_string(number) + " is longer than " +
                                    std::to_string(JournalKeptLineBytes) + " characters";
        pending_.Fields.emplace_back(text);
        // A record of very many lines is looked at now and then: once it reads whole, or
        // cannot, its further lines are only passed over.
        if (pending_.Fields.size() >= pending_.NextLook) {
            pending_.NextLook *= 2;
            JournalRecord record;
            std::size_t faultAt = 0;
            bool needMore = false;
            std::size_t used = 0;
            ReadJournalFields(pending_.Fields, record, faultAt, needMore, used);
            pending_.Settled = !needMore;
        }
    }

    // The end of a record: at the next marker, or at the end of the file (`atEnd`), where
    // `lastEnded` tells whether the last line had its line end.
    void Finish(bool atEnd, bool lastEnded = true) {
        if (!pending_.Active)
            return;
        PendingRecord done = std::move(pending_);
        pending_ = PendingRecord{};
        Take(done, atEnd, lastEnded);
        // The room of its fields serves the next record.
        done.Fields.clear();
        pending_.Fields = std::move(done.Fields);
    }

private:
    void Take(const PendingRecord& done, bool atEnd, bool lastEnded) {
        JournalRecord record;
        record.Number = done.Number;
        record.FirstLine = done.FirstLine;
        std::size_t faultAt = 0;
        bool needMore = false;
        std::size_t used = 0;
        std::string fault = ReadJournalFields(done.Fields, record, faultAt, needMore, used);
        // An append under way, or cut off by a stop: its bytes are not yet a record.
        // A marker cut short is one too; a record begun by a bad marker is a fault anyway.
        const bool lastLineCut = atEnd && !lastEnded;
        if (!done.BadMarker.empty() && !(lastLineCut && done.Lines == 0)) {
            Fault(done.FirstLine, done.BadMarker);
            return;
        }
        if (atEnd && (needMore || !lastEnded)) {
            read_.CutOffAtEnd = true;
            return;
        }
        int line = done.FirstLine + 1 + static_cast<int>(faultAt);
        if (needMore)
            line = done.FirstLine;
        if (fault.empty() && !done.CutLineFault.empty()) {
            fault = done.CutLineFault;
            line = done.FirstLine;
        }
        if (fault.empty() && done.Number <= lastNumber_) {
            fault = "record " + std::to_string(done.Number) + " follows record " +
                    std::to_string(lastNumber_) + ": the numbers must go up";
            line = done.FirstLine;
        }
        if (!fault.empty()) {
            Fault(line, "record " + std::to_string(done.Number) + ": " + fault);
            return;
        }
        lastNumber_ = done.Number;
        read_.Records.push_back(std::move(record));
        // Lines after a whole record are a fault of their own; the record stands.
        if (static_cast<int>(used) < done.Lines)
            Fault(done.FirstLine + 1 + static_cast<int>(used),
                  "the line follows the end of record " + std::to_string(done.Number) +
                      " and belongs to no record");
    }

    void Begin(std::string_view text, int number) {
        straying_ = false;
        pending_.Active = true;
        pending_.FirstLine = number;
        const std::string_view digits = text.substr(1);
        if (!IsPlainDigits(digits) || digits.size() > 18 || digits == std::string_view("0") ||
            digits.starts_with('0')) {
            pending_.BadMarker = "the marker \"" + std::string(text.substr(0, 40)) +
                                 "\" is not \"#\" and a record number";
            return;
        }
        for (char c : digits) pending_.Number = pending_.Number * 10 + (c - '0');
    }

    void Fault(int line, std::string text) { read_.Faults.push_back({line, std::move(text)}); }

    JournalRead& read_;
    PendingRecord pending_;
    bool straying_ = false;
    std::int64_t lastNumber_ = 0;
};

}  // namespace

JournalRead ReadJournal(Host& host) {
    JournalRead read;
    if (!JournalExists(host))
        return read;
    DataFileReader file(host);
    file.OpenForReading(ReceivablesJournalFileName);
    JournalReader reader(read);
    std::string spill;
    bool ended = true;
    int number = 0;
    while (!file.AtEnd()) {
        const ReadLineResult line = file.ReadLine(spill, JournalKeptLineBytes);
        ended = line.Ended;
        reader.Line(line.Text, ++number, line.Length);
    }
    reader.Finish(true, ended);
    file.Close();
    return read;
}

bool JournalExists(Host&) {
    return ProbeDataFileName(ReceivablesJournalFileName);
}

bool AppendJournalRecord(Host& host, const JournalRecord& record) {
    const std::string text = JournalRecordText(record);
    if (text.empty())
        return false;
    DataFileWriter file(host);
    file.OpenForAppending(ReceivablesJournalFileName);
    file.WriteCopiedLines(text);
    file.CloseSynced();
    return true;
}

bool CreateJournalWithOpening(Host& host, const JournalRecord& opening,
                              std::span<const JournalRecord> following) {
    std::string text = JournalRecordText(opening);
    if (text.empty() || opening.Kind != JournalKind::Opening || opening.Number != 1)
        return false;
    for (const JournalRecord& record : following) {
        const std::string more = JournalRecordText(record);
        if (more.empty())
            return false;
        text += more;
    }
    DataFileWriter file(host);
    file.CreateNewFile(ScratchFileName, ReceivablesJournalFileName);
    file.WriteCopiedLines(text);
    file.CommitReplacement();
    return true;
}

}  // namespace tw
