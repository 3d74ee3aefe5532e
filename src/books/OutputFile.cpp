/*
 * Writes a file by way of a scratch file that takes the target's name only once it is complete.
 * Open comes first, Write gathers bytes in memory and passes them on in pieces, and Commit
 * flushes, syncs, closes and renames. The first failure is kept and makes later Write and Commit
 * calls return at once; the destructor removes a scratch file that was not committed. For "-" the
 * bytes go to standard output, with no scratch file, sync or rename.
 */
#include "books/OutputFile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace tw {

namespace {

constexpr std::size_t PieceSize = 1 << 20;

// Gives "/a/b.csv" as "/a", "/b.csv" as "/" and "b.csv" as ".".
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

// Has to run before the working directory changes to the shop's: from /home/u, "out.csv" becomes
// "/home/u/out.csv".
std::string FromStartFolder(const std::string& path) {
    if (path == "-" || path.starts_with('/'))
        return path;
    char here[PATH_MAX];
    if (::getcwd(here, sizeof here) == nullptr)
        return path;
    const std::string folder(here);
    return folder + (folder.ends_with('/') ? "" : "/") + path;
}

OutputFile::~OutputFile() {
    // Closed before its name goes, its answer not wanted with it; standard output is not the
    // file's to close.
    static_cast<void>(scratchFile_.Close());
    if (!scratch_.empty()) {
        ::unlink(scratch_.c_str());
        host_.ForgetAtStop(scratch_);
    }
}

std::optional<Failure> OutputFile::Fail(SystemError error) {
    if (!failure_)
        failure_ = Failure{(path_ == "-" ? std::string("cannot write to standard output")
                                         : "cannot write " + path_) +
                           ": " + error.Words()};
    return failure_;
}

std::optional<Failure> OutputFile::Open(const std::string& path) {
    path_ = path;
    if (path == "-") {
        toStandardOutput_ = true;
        return std::nullopt;
    }
    struct stat existing {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return Fail(SystemError::Of(EISDIR));
    {
        const StopSignalsHeld held;
        // Made in the target's own folder, because rename cannot cross file systems; mkostemp
        // replaces the six X's in place.
        std::string scratch = path + ".XXXXXX";
        scratchFile_ = FileDescriptor(::mkostemp(scratch.data(), O_CLOEXEC));
        if (!scratchFile_.Valid())
            return Fail(SystemError::Last());
        scratch_ = scratch;
        host_.RemoveAtStop(scratch_);
    }
    // The mode a new file would get, or the one the file had.
    mode_t mode = 0;
    if (exists && S_ISREG(existing.st_mode)) {
        mode = existing.st_mode & 07777;
    } else {
        // The mask can only be read by setting it, so it is put back at once; a mask of 022 gives
        // 0666 & ~022 = 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(scratchFile_.Get(), mode);
    return std::nullopt;
}

std::optional<Failure> OutputFile::Write(std::string_view bytes) {
    if (failure_)
        return failure_;
    pending_.append(bytes);
    if (pending_.size() < PieceSize)
        return std::nullopt;
    return Flush();
}

int OutputFile::Descriptor() const {
    return toStandardOutput_ ? STDOUT_FILENO : scratchFile_.Get();
}

std::optional<Failure> OutputFile::Flush() {
    if (const SystemError error = WriteAll(Descriptor(), pending_); !error.Ok())
        return Fail(error);
    pending_.clear();
    return std::nullopt;
}

std::optional<Failure> OutputFile::Commit() {
    if (failure_)
        return failure_;
    if (std::optional<Failure> failed = Flush())
        return failed;
    if (toStandardOutput_)
        return std::nullopt;
    // Synced before the rename, so that after a crash the name does not lead to data that never
    // reached the disk.
    if (const SystemError error = SyncFile(scratchFile_.Get()); !error.Ok())
        return Fail(error);
    if (const SystemError error = scratchFile_.Close(); !error.Ok())
        return Fail(error);
    if (::rename(scratch_.c_str(), path_.c_str()) != 0)
        return Fail(SystemError::Last());
    host_.ForgetAtStop(scratch_);
    // Cleared so that the destructor has no name left to unlink.
    scratch_.clear();
    // The file is whole under its name already: a folder that cannot be synced does not undo it.
    static_cast<void>(SyncFolder(FolderOf(path_)));
    return std::nullopt;
}

}  // namespace tw
