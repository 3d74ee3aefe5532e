#include "datafiles/AtomicReplace.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "datafiles/Backup.h"
#include "datafiles/DataFileNames.h"
#include "platform/PosixFiles.h"

namespace tw {

namespace {

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

StepResult<FileStep> AtomicReplace::Fail(FileStep step, SystemError error) {
    Abandon();
    return {step, error};
}

StepResult<FileStep> AtomicReplace::Begin(std::string_view scratchName, std::string_view finalName,
                                          bool createOnly) {
    Abandon();
    createOnly_ = createOnly;
    const std::string finalResolved = ResolveDataFileName(finalName);
    dataName_ = NameOf(finalResolved);
    struct stat entry;
    const bool exists = ::lstat(finalResolved.c_str(), &entry) == 0;
    if (!exists && errno != ENOENT)
        return Fail(FileStep::ReplaceAccess, SystemError::Last());
    if (exists && createOnly)
        return Fail(FileStep::ReplaceRename, SystemError::Of(EEXIST));
    const bool link = exists && S_ISLNK(entry.st_mode);
    targetPath_ = finalResolved;
    if (link) {
        // The link stays; its target gets the new contents. A link to nothing has no file
        // to rewrite, and one is not made up somewhere.
        char target[PATH_MAX];
        if (::realpath(finalResolved.c_str(), target) == nullptr)
            return Fail(FileStep::ReplaceAccess, SystemError::Last());
        targetPath_ = target;
    }
    folderPath_ = FolderOf(targetPath_);

    struct stat old {};
    oldHasContents_ = false;
    if (exists) {
        if (::stat(targetPath_.c_str(), &old) != 0)
            return Fail(FileStep::ReplaceAccess, SystemError::Last());
        // A device or a pipe under a data file's name is never replaced by a plain file.
        if (!S_ISREG(old.st_mode))
            return Fail(FileStep::ReplaceAccess,
                        S_ISDIR(old.st_mode) ? SystemError::Of(EISDIR) : SystemError::NotRegular());
        // The rename would get past a file's own protection; the system's answer for this
        // user decides, as it does for an append (root passes).
        if (::faccessat(AT_FDCWD, targetPath_.c_str(), W_OK, AT_EACCESS) != 0)
            return Fail(FileStep::ReplaceAccess, SystemError::Last());
        oldHasContents_ = old.st_size > 0;
        // A backup left as this very file by a change cut off before its rename would take
        // the new contents too; it goes, and the old file gets a backup of its own below.
        DropBackupsSharingFile(dataName_, old.st_dev, old.st_ino);
    }

    if (link) {
        // The target's folder may be another shop's, whose "spare.pas" is its own.
        std::string pattern = targetPath_ + ".spare-XXXXXX";
        scratch_ = FileDescriptor(::mkostemp(pattern.data(), O_CLOEXEC));
        if (!scratch_.Valid())
            return Fail(FileStep::CreateScratch, SystemError::Last());
        scratchPath_ = pattern;
    } else {
        // Whatever stands under the scratch name (a left-over copy, a link to a data file or
        // to a file elsewhere) is removed, never written through.
        scratchPath_ = ResolveDataFileName(scratchName);
        struct stat stale;
        if (::lstat(scratchPath_.c_str(), &stale) == 0) {
            if (S_ISDIR(stale.st_mode))
                return Fail(FileStep::CreateScratch, SystemError::Of(EISDIR));
            if (::unlink(scratchPath_.c_str()) != 0)
                return Fail(FileStep::CreateScratch, SystemError::Last());
        }
        scratch_ = FileDescriptor(::open(
            scratchPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!scratch_.Valid())
            return Fail(FileStep::CreateScratch, SystemError::Last());
    }
    active_ = true;

    if (exists) {
        struct stat made;
        if (::fstat(scratch_.Get(), &made) != 0)
            return Fail(FileStep::CreateScratch, SystemError::Last());
        if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
            ::fchown(scratch_.Get(), old.st_uid, old.st_gid) != 0) {
            return Fail(FileStep::CreateScratch, SystemError::Last());
        }
        if (::fchmod(scratch_.Get(), old.st_mode & 07777) != 0)
            return Fail(FileStep::CreateScratch, SystemError::Last());
    }
    return {};
}

StepResult<FileStep> AtomicReplace::Finish(bool backUp) {
    if (const SystemError error = SyncFile(scratch_.Get()); !error.Ok())
        return Fail(FileStep::ReplaceSync, error);
    // Once the contents are synced, the close can lose nothing: an error it reports (some
    // file systems report late write errors there, which the sync has already reported)
    // does not undo the change.
    static_cast<void>(scratch_.Close());
    std::string kept;
    if (backUp && oldHasContents_) {
        KeptBackup backup = KeepBackup(targetPath_, dataName_);
        if (!backup.Result.Ok())
            return Fail(backup.Result.Step, backup.Result.Error);
        kept = std::move(backup.Name);
    }
    const SystemError renamed =
        createOnly_
            ? NameWithoutReplacing(scratchPath_, targetPath_)
            : (::rename(scratchPath_.c_str(), targetPath_.c_str()) == 0 ? SystemError{}
                                                                        : SystemError::Last());
    if (!renamed.Ok()) {
        const SystemError error = renamed;
        // A hard link kept as the backup would otherwise share the file that stays in use.
        if (!kept.empty())
            DropBackup(kept);
        return Fail(FileStep::ReplaceRename, error);
    }
    active_ = false;
    if (const SystemError error = SyncFolder(folderPath_); !error.Ok())
        return Fail(FileStep::ReplaceSyncDirectory, error);
    return {};
}

void AtomicReplace::Abandon() {
    // Nothing of the scratch file is wanted any more: its close's answer is neither.
    static_cast<void>(scratch_.Close());
    if (active_)
        ::unlink(scratchPath_.c_str());
    active_ = false;
}

}  // namespace tw
