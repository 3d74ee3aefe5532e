// The two ends of an append to a data file, so that records are never glued together nor left
// half written: before it, an editor's Ctrl-Z near the end is cut off and a last line without
// its line end gets CR LF; after a failed write, the file is cut back to where it stood.
// Not responsible for what is appended: DataFileWriter writes the records.
#pragma once

#include <sys/types.h>

#include "datafiles/RuntimeErrorStop.h"
#include "platform/PosixFiles.h"

namespace tw {

// What PrepareAppend came to: on success the file's length once a Ctrl-Z is cut off, which is
// what CutBackAppend returns to.
struct [[nodiscard]] PreparedAppend {
    StepResult<FileStep> Result;
    off_t Length = 0;
};

// On a file open for appending. On a failure the file is cut back already.
PreparedAppend PrepareAppend(int descriptor);

// Cuts the file back to `length`, dropping whatever a failed append wrote.
void CutBackAppend(int descriptor, off_t length);

}  // namespace tw
