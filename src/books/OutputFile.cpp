#include "books/OutputFile.h"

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

}  // namespace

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
    // Closed before its name goes; standard output is not the file's to close.
    scratchFile_.Close();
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
        toStandardOutput_ = true;
        return true;
    }
    struct stat existing {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return Fail(EISDIR);
    {
        const StopSignalsHeld held;
        std::string scratch = path + ".XXXXXX";
        scratchFile_ = FileDescriptor(::mkostemp(scratch.data(), O_CLOEXEC));
        if (!scratchFile_.Valid())
            return Fail(errno);
        scratch_ = scratch;
        host_.RemoveAtStop(scratch_);
    }
    // The mode a new file would get, or the one the file had.
    mode_t mode = 0;
    if (exists && S_ISREG(existing.st_mode)) {
        mode = existing.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(scratchFile_.Get(), mode);
    return true;
}

bool OutputFile::Write(std::string_view bytes) {
    if (!error_.empty())
        return false;
    pending_.append(bytes);
    return pending_.size() < PieceSize || Flush();
}

int OutputFile::Descriptor() const {
    return toStandardOutput_ ? STDOUT_FILENO : scratchFile_.Get();
}

bool OutputFile::Flush() {
    if (const int error = WriteAll(Descriptor(), pending_); error != 0)
        return Fail(error);
    pending_.clear();
    return true;
}

bool OutputFile::Commit() {
    if (!error_.empty() || !Flush())
        return false;
    if (toStandardOutput_)
        return true;
    if (const int error = SyncFile(scratchFile_.Get()); error != 0)
        return Fail(error);
    if (const int error = scratchFile_.Close(); error != 0)
        return Fail(error);
    if (::rename(scratch_.c_str(), path_.c_str()) != 0)
        return Fail(errno);
    host_.ForgetAtStop(scratch_);
    scratch_.clear();
    // The file is whole under its name already: a folder that cannot be synced does not undo it.
    SyncFolder(FolderOf(path_));
    return true;
}

}  // namespace tw
