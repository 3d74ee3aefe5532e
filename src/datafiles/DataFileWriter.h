// One data file open for writing, and its checked steps: fields written with a width, CR LF
// line ends, an append that a failure cuts back, and the replacement of a whole file.
// A failed step stops the program through RuntimeErrorStop; callers never see an error.
// Not responsible for how an append or a replacement is made safe (SafeAppend,
// AtomicReplace), nor for reading (DataFileReader).
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "datafiles/RuntimeErrorStop.h"
#include "platform/Host.h"

namespace tw {

class DataFileWriter {
public:
    explicit DataFileWriter(Host& host);
    // Abandons a file still open: a replacement's scratch file is removed, an append is cut
    // back, so the data file stays as it was.
    ~DataFileWriter();
    DataFileWriter(const DataFileWriter&) = delete;
    DataFileWriter& operator=(const DataFileWriter&) = delete;

    void OpenForAppending(std::string_view name);

    // Replacement of a whole file (AtomicReplace): the new contents go to a scratch file that
    // is synced and then renamed over `finalName` on commit. A failure before the rename
    // leaves `finalName` as it was (the scratch file is removed). With `backUpOld` the old
    // file is kept in the backups first.
    void CreateReplacement(std::string_view scratchName, std::string_view finalName);
    void CommitReplacement(bool backUpOld = false);
    // A new file made the same way, given its name only while that is free: a file that
    // exists already under `finalName` stops the program and is never touched. Committed by
    // CommitReplacement.
    void CreateNewFile(std::string_view scratchName, std::string_view finalName);

    void WriteField(std::string_view text, int width = 0);
    void EndLine();
    void WriteInteger(std::int64_t value, int width = 0);
    // Lines of another data file, CR LF ends included, as they stand (DataFileReader::CopyLines).
    void WriteCopiedLines(std::string_view lines);

    void Close();
    // The same, with the appended lines synced to the disk before the file is closed.
    void CloseSynced();

private:
    struct State;
    [[noreturn]] void Fail(FileStep step, SystemError error);
    void Begin(std::string_view scratchName, std::string_view finalName, bool createOnly);
    void Abandon();
    void Flush(FileStep step);
    void Put(std::string_view text, FileStep step);

    Host& host_;
    std::unique_ptr<State> state_;
};

}  // namespace tw
