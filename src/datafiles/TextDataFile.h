// One open data file and its checked steps: CR LF lines (a lone CR or LF also ends a line
// when reading), Ctrl-Z as the end, fields read with a limit, fields written with a width.
// A failed step stops the program through RuntimeErrorStop; callers never see an error.
// Not responsible for what the lines mean: each file's own functions know their records.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "datafiles/RuntimeErrorStop.h"
#include "platform/Host.h"

namespace tw {

inline constexpr int DefaultFieldLimit = 255;

class TextDataFile {
public:
    explicit TextDataFile(Host& host);
    ~TextDataFile();  // closes without the checks: only an abandoned file reaches it open
    TextDataFile(const TextDataFile&) = delete;
    TextDataFile& operator=(const TextDataFile&) = delete;

    void OpenForReading(std::string_view name);
    void CreateOrTruncate(std::string_view name);
    void OpenForAppending(std::string_view name);

    std::string ReadField(int limit = DefaultFieldLimit);
    // The same into `field`, whose storage is reused (for readers of many lines).
    void ReadField(std::string& field, int limit = DefaultFieldLimit);
    // The next character without taking it; -1 at the end of the file (or at a Ctrl-Z).
    int PeekChar();
    void SkipLine();
    // ReadField without a limit and SkipLine in one step, for readers of many lines: the line
    // as a view of the read buffer when it lies whole in it, else of `spill`, valid until
    // the next step. `ended` tells whether a line end followed it (not at the file's end).
    std::string_view ReadLine(std::string& spill, bool& ended);
    bool AtEnd();
    // Reads the rest of the current line whole, whatever its length (for rewrites).
    std::string ReadWholeField();
    // Copies the next `count` lines, read whole, to `copy` as fields each ended by CR LF: what
    // ReadWholeField, SkipLine, WriteField and EndLine would do, without a string per line.
    void CopyLines(int count, TextDataFile& copy);
    // Whether the line at the current position is exactly `text`, when the buffer alone can
    // tell (the whole line and its CR LF are in it): 1 or 0, else -1. Consumes nothing.
    int PeekLineEquals(std::string_view text) const;

    void WriteField(std::string_view text, int width = 0);
    void EndLine();
    void WriteInteger(std::int64_t value, int width = 0);

    // Skips characters of code 32 or less, then reads the next word as a decimal number;
    // false when the word is not a number, true with 0 at the end of the file.
    bool ReadNumber(double& value);

    void Close();

    // Replacement of a whole file: the new contents go to a scratch file that is synced and
    // then renamed over `finalName` in one step, with the directory synced after it.
    // A failure before the rename leaves `finalName` as it was (the scratch file is removed).
    void CreateReplacement(std::string_view scratchName, std::string_view finalName);
    void CommitReplacement();  // the same as Close

private:
    struct State;
    [[noreturn]] void Fail(FileStep step, int systemError);
    void Abandon();
    void Refill(FileStep step);
    void Flush(FileStep step);
    void Put(std::string_view text, FileStep step);
    void OpenChecked(const std::string& name, int flags, FileStep step);

    Host& host_;
    std::unique_ptr<State> state_;
};

// Removes every record whose first field equals `key`, keeping all others whole and in
// order, through "spare.pas" renamed over the file.
// One record of a record file: each field one line, read with the default limit.
void ReadRecord(TextDataFile& file, std::initializer_list<std::string*> fields);

// Appends one record, each field a line of its own.
void AppendRecord(Host& host, std::string_view fileName,
                  std::initializer_list<const std::string*> fields);

// The first field of every record in file order, each read with `firstFieldLimit`.
std::vector<std::string> ListFirstFields(Host& host, std::string_view fileName, int linesPerRecord,
                                         int firstFieldLimit);

void RemoveRecordsByKey(Host& host, std::string_view fileName, int linesPerRecord,
                        std::string_view key);

// The same rewrite with `newRecord` appended at the end of the copy, so replacing a record is
// one atomic step: a crash leaves the old file or the new one, never the file without it.
void ReplaceRecordsByKey(Host& host, std::string_view fileName, int linesPerRecord,
                         std::string_view key, const std::vector<std::string>& newRecord);

}  // namespace tw
