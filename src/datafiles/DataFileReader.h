// One open data file and its checked steps: CR LF lines (a lone CR or LF also ends a line
// when reading), Ctrl-Z as the end, fields read with a limit, fields written with a width.
// A failed step stops the program through RuntimeErrorStop; callers never see an error.
// Not responsible for what the lines mean (each file's own functions know their records),
// nor for how a file is safely appended to or replaced (SafeAppend, AtomicReplace).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "datafiles/RuntimeErrorStop.h"
#include "platform/Host.h"

namespace tw {

inline constexpr int DefaultFieldLimit = 255;

class DataFileReader {
public:
    explicit DataFileReader(Host& host);
    ~DataFileReader();  // closes without the checks: only an abandoned file reaches it open
    DataFileReader(const DataFileReader&) = delete;
    DataFileReader& operator=(const DataFileReader&) = delete;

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
    void CopyLines(int count, DataFileReader& copy);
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
    // The same, with the appended lines synced to the disk before the file is closed.
    void CloseSynced();

    // Replacement of a whole file (AtomicReplace): the new contents go to a scratch file that
    // is synced and then renamed over `finalName` on commit. A failure before the rename
    // leaves `finalName` as it was (the scratch file is removed). With `backUpOld` the old
    // file is kept in the backups first.
    void CreateReplacement(std::string_view scratchName, std::string_view finalName);
    void CommitReplacement(bool backUpOld = false);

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

}  // namespace tw
