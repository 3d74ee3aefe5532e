// One data file open for reading, and its checked steps: fields read with a limit, lines
// skipped, looked at and copied, with the line ends and the Ctrl-Z that LineScanner knows.
// A failed step stops the program through RuntimeErrorStop; callers never see an error.
// Not responsible for what the lines mean (each file's own functions know their records),
// nor for writing (DataFileWriter).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "datafiles/RuntimeErrorStop.h"
#include "platform/Host.h"

namespace tw {

class DataFileWriter;
class LineScanner;

// What a reader's file holds as it is read: its bytes run by run, in file order, each once, up
// to the end or the Ctrl-Z that ends it, and then at least one byte after the Ctrl-Z when the
// file has one, so that a Ctrl-Z before the real end of the file can be told.
class ReadBytesWatcher {
public:
    // Before each run read from the file (not the byte after a Ctrl-Z), the reader's scan of
    // it: its window, its control bytes, whether it holds a high byte.
    virtual void Scanned(const LineScanner& window) { static_cast<void>(window); }
    virtual void Read(const char* bytes, std::size_t size) = 0;

protected:
    ~ReadBytesWatcher() = default;
};

inline constexpr int DefaultFieldLimit = 255;

// A line that ReadLine read: its text (as far as it was kept), whether a line end followed it
// (not at the file's end), and the whole line's length.
struct ReadLineResult {
    std::string_view Text;
    bool Ended = false;
    std::uint64_t Length = 0;
};

class DataFileReader {
public:
    explicit DataFileReader(Host& host);
    ~DataFileReader();
    DataFileReader(const DataFileReader&) = delete;
    DataFileReader& operator=(const DataFileReader&) = delete;

    void OpenForReading(std::string_view name);

    // From now on `watcher` (or none) is given every run of bytes the system gives as it is
    // read, for a look at the file's bytes in the same pass as its lines.
    void WatchBytes(ReadBytesWatcher* watcher);

    std::string ReadField(int limit = DefaultFieldLimit);
    // The same into `field`, whose storage is reused (for readers of many lines).
    void ReadField(std::string& field, int limit = DefaultFieldLimit);
    // The next character without taking it; -1 at the end of the file (or at a Ctrl-Z).
    int PeekChar();
    void SkipLine();
    // ReadField without a limit and SkipLine in one step, for readers of many lines: the line
    // as a view of the read buffer when it lies whole in it, else of `spill`, valid until
    // the next step.
    ReadLineResult ReadLine(std::string& spill);
    // The same, keeping at most the first `keep` bytes of the line however long it is (the
    // rest is passed over, never held).
    ReadLineResult ReadLine(std::string& spill, std::size_t keep);
    bool AtEnd();
    // Copies the next `count` lines, read whole, to `copy` as fields each ended by CR LF: what
    // ReadLine, WriteField and EndLine would do, without a string per line.
    void CopyLines(int count, DataFileWriter& copy);
    // Whether the line at the current position is exactly `text`, when the buffer alone can
    // tell (the whole line and its CR LF are in it); none when it cannot. Consumes nothing.
    std::optional<bool> PeekLineEquals(std::string_view text);

    void Close();

private:
    struct State;
    [[noreturn]] void Fail(FileStep step, SystemError error);
    void Refill(FileStep step);
    // How many bytes read() gave of up to `size`, retried when interrupted; a failure stops
    // the program.
    std::size_t ReadSome(FileStep step, char* into, std::size_t size);

    Host& host_;
    std::unique_ptr<State> state_;
};

}  // namespace tw
