/*
 * Reads, appends, lists and rewrites records that are a fixed number of lines long, with the key
 * on the first line. Nothing in the file marks where a record begins, so each loop has to consume
 * exactly one record's lines per pass to stay aligned. Removal is a replacement with no new
 * record, so both share one rewrite.
 */
#include "datafiles/RecordFiles.h"

#include <limits>

#include "datafiles/DataFileNames.h"
#include "datafiles/DataFileWriter.h"

namespace tw {

void ReadRecord(DataFileReader& file, std::span<std::string* const> fields) {
    for (std::string* field : fields) {
        file.ReadField(*field);
        file.SkipLine();
    }
}

void AppendRecord(Host& host, std::string_view fileName,
                  std::span<const std::string* const> fields) {
    DataFileWriter file(host);
    file.OpenForAppending(fileName);
    for (const std::string* field : fields) {
        file.WriteField(*field);
        file.EndLine();
    }
    file.Close();
}

std::vector<std::string> ListFirstFields(Host& host, std::string_view fileName, int linesPerRecord,
                                         int firstFieldLimit) {
    std::vector<std::string> firsts;
    DataFileReader file(host);
    file.OpenForReading(fileName);
    do {
        firsts.push_back(file.ReadField(firstFieldLimit));
        file.SkipLine();
        for (int line = 1; line < linesPerRecord; ++line) {
            file.ReadField();
            file.SkipLine();
        }
    } while (!file.AtEnd());
    file.Close();
    return firsts;
}

void RemoveRecordsByKey(Host& host, std::string_view fileName, int linesPerRecord,
                        std::string_view key) {
    // The empty span makes the rewrite add nothing at the end.
    ReplaceRecordsByKey(host, fileName, linesPerRecord, key, {});
}

void ReplaceRecordsByKey(Host& host, std::string_view fileName, int linesPerRecord,
                         std::string_view key, std::span<const std::string* const> newRecord) {
    DataFileReader source(host);
    source.OpenForReading(fileName);
    DataFileWriter copy(host);
    copy.CreateReplacement(ScratchFileName, fileName);
    // At least one line per record, so that each pass moves forward and lines - 1 below is never
    // negative.
    const int lines = linesPerRecord > 0 ? linesPerRecord : 1;
    std::string first;
    bool dropped = false;
    do {
        // Most records are kept and lie whole in the buffer: they go over line by line as they
        // stand, without their key being taken out first.
        if (source.PeekLineEquals(key) == false) {
            // Only a definite mismatch comes here; any other answer goes on to the full comparison
            // below.
            source.CopyLines(lines, copy);
            continue;
        }
        // Kept records are copied whole: the read limit is for lookups and listings only.
        source.ReadField(first, std::numeric_limits<int>::max());
        source.SkipLine();
        if (first != key) {
            copy.WriteField(first);
            copy.EndLine();
            source.CopyLines(lines - 1, copy);
        } else {
            dropped = true;
            for (int line = 1; line < lines; ++line) source.SkipLine();
        }
    } while (!source.AtEnd());
    source.Close();
    // The new record goes last, so a replaced record loses its old place, and it is written even
    // when no record had the key.
    for (const std::string* field : newRecord) {
        copy.WriteField(*field);
        copy.EndLine();
    }
    copy.CommitReplacement(dropped);
}

}  // namespace tw
