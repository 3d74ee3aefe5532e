/*
 * Writes a result to a scratch file beside its target and renames it into place, so the target
 * keeps its old content until the new one is complete. The order is Open, then Write as often as
 * needed, then Commit; without a Commit that reaches the rename, the destructor removes the
 * scratch file. The first error is kept and makes later calls to Write and Commit fail. The path
 * "-" goes straight to standard output, with no scratch file.
 */
#include "app/OutputFile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace tw {

namespace {

constexpr std::size_t PieceSize = 1 << 20;

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

void SyncFolder(const std::string& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    ::fsync(descriptor);
    ::close(descriptor);
}

}  // namespace

std::string FromStartFolder(const std::string& path) {
    if (path == "-" || path.starts_with('/'))
        return path;
    char here[PATH_MAX];
    if (::getcwd(here, sizeof here) == nullptr)
        return path;
    return std::string(here) + "/" + path;
}

OutputFile::~OutputFile() {
    if (descriptor_ > 1)
        ::close(descriptor_);
    // Still set only when no rename took place; Commit empties it afterwards.
    if (!scratch_.empty()) {
        ::unlink(scratch_.c_str());
        host_.ForgetAtStop(scratch_);
    }
}

bool OutputFile::Fail(int systemError) {
    if (error_.empty())
        error_ = (path_ == "-" ? std::string("cannot write to standard output")
                               : "cannot write " + path_) +
                 ": " + std::strerror(systemError);
    return false;
}

bool OutputFile::Open(const std::string& path) {
    path_ = path;
    if (path == "-") {
        descriptor_ = STDOUT_FILENO;
        return true;
    }
    struct stat existing {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return Fail(EISDIR);
    // In the target's own folder, because rename cannot cross file systems.
    std::string scratch = path + ".XXXXXX";
    descriptor_ = ::mkostemp(scratch.data(), O_CLOEXEC);
    if (descriptor_ < 0)
        return Fail(errno);
    scratch_ = scratch;
    host_.RemoveAtStop(scratch_);
    // The mode a new file would get, or the one the file had.
    mode_t mode = 0;
    if (exists && S_ISREG(existing.st_mode)) {
        mode = existing.st_mode & 07777;
    } else {
        // The mask can only be read by setting it, so it is put back at once; a mask of 022 gives
        // mode 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(descriptor_, mode);
    return true;
}

bool OutputFile::Write(std::string_view bytes) {
    if (!error_.empty())
        return false;
    pending_.append(bytes);
    return pending_.size() < PieceSize || Flush();
}

bool OutputFile::Flush() {
    std::size_t done = 0;
    while (done < pending_.size()) {
        const ssize_t n = ::write(descriptor_, pending_.data() + done, pending_.size() - done);
        // An interrupted write took no bytes, so the same rest is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes sets no errno, hence EIO.
        if (n <= 0)
            return Fail(n < 0 ? errno : EIO);
        done += static_cast<std::size_t>(n);
    }
    pending_.clear();
    return true;
}

bool OutputFile::Commit() {
    if (!error_.empty() || !Flush())
        return false;
    if (descriptor_ == STDOUT_FILENO)
        return true;
    // The bytes must reach the disk before the rename, or a crash could leave the target's name on
    // incomplete data.
    if (::fsync(descriptor_) != 0)
        return Fail(errno);
    const int closed = ::close(descriptor_);
    // Cleared before the result is looked at, so the destructor does not close it a second time.
    descriptor_ = -1;
    if (closed != 0)
        return Fail(errno);
    if (::rename(scratch_.c_str(), path_.c_str()) != 0)
        return Fail(errno);
    host_.ForgetAtStop(scratch_);
    scratch_.clear();
    SyncFolder(FolderOf(path_));
    return true;
}

}  // namespace tw
