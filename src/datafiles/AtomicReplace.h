// How a data file is replaced whole, so that it is only ever its old or its new self: the
// new contents go to a scratch file created exclusively, which is synced and renamed over the
// file, and the folder is synced after it. A file that the user may not write is refused; a
// symbolic link is rewritten as its target; the file keeps its mode and owner; a backup of the
// old file can be kept first. Not responsible for the contents: DataFileWriter writes them.
#pragma once

#include <string>
#include <string_view>

#include "datafiles/RuntimeErrorStop.h"
#include "platform/PosixFiles.h"

namespace tw {

class AtomicReplace {
public:
    AtomicReplace() = default;
    ~AtomicReplace() { Abandon(); }
    AtomicReplace(const AtomicReplace&) = delete;
    AtomicReplace& operator=(const AtomicReplace&) = delete;

    // Checks the file `finalName` and creates the scratch file: `scratchName` in the shop's
    // folder (whatever stood under that name removed first, a folder refused), or a file of a
    // unique name beside a link's target. On a failure nothing was made.
    // With `createOnly` the file must not exist yet, and it is given its name only while
    // that is still free (NameWithoutReplacing): nothing is ever replaced.
    StepResult<FileStep> Begin(std::string_view scratchName, std::string_view finalName,
                               bool createOnly = false);

    // Where the new contents are written.
    int Descriptor() const { return scratch_.Get(); }

    // The new contents are complete: sync, keep the old file in the backups when `backUp`
    // asks for it and it holds anything, rename, sync the folder.
    StepResult<FileStep> Finish(bool backUp);

    // Closes and removes the scratch file; the data file stays as it was.
    void Abandon();

private:
    StepResult<FileStep> Fail(FileStep step, SystemError error);

    FileDescriptor scratch_;
    bool active_ = false;
    bool createOnly_ = false;
    std::string scratchPath_;
    std::string targetPath_;  // the file that takes the new contents: a link's target
    std::string folderPath_;  // the folder of targetPath_
    std::string dataName_;    // the name in the shop's folder, for the backup's name
    bool oldHasContents_ = false;
};

}  // namespace tw
