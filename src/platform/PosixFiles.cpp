#include "platform/PosixFiles.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tw {

std::string SystemError::Words() const {
    return What == Kind::NotARegularFile ? std::string("not a regular file")
                                         : std::string(std::strerror(Number));
}

FileDescriptor::~FileDescriptor() {
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
        if (descriptor_ >= 0)
            ::close(descriptor_);
        descriptor_ = other.Release();
    }
    return *this;
}

int FileDescriptor::Release() {
    const int descriptor = descriptor_;
    descriptor_ = -1;
    return descriptor;
}

SystemError FileDescriptor::Close() {
    if (descriptor_ < 0)
        return {};
    // The descriptor is gone after close whatever it answers; it is never closed twice.
    if (::close(Release()) != 0)
        return SystemError::Last();
    return {};
}

SystemError WriteAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(descriptor, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return SystemError::Last();
        if (n == 0)
            return SystemError::Of(ENOSPC);
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

SystemError SyncFile(int descriptor) {
    if (::fsync(descriptor) != 0)
        return SystemError::Last();
    return {};
}

SystemError SyncFolder(int folder) {
    if (::fsync(folder) == 0)
        return {};
    const int error = errno;
    return error == EINVAL || error == EROFS ? SystemError{} : SystemError::Of(error);
}

SystemError SyncFolder(const std::string& folder) {
    FileDescriptor descriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!descriptor.Valid())
        return SystemError::Last();
    return SyncFolder(descriptor.Get());
}

SystemError NameWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return {};
    if (errno != EINVAL && errno != ENOSYS)
        return SystemError::Last();
    if (::link(from.c_str(), to.c_str()) != 0)
        return SystemError::Last();
    ::unlink(from.c_str());
    return {};
}

namespace {

bool IsOtherThanRegular(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

}  // namespace

OpenedFile OpenRegularFile(const std::string& path, int flags, mode_t mode) {
    OpenedFile opened;
    // A terminal in its place must not become the program's own either.
    opened.File =
        FileDescriptor(::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode));
    if (!opened.File.Valid()) {
        const int error = errno;
        // A pipe without a reader refuses a writer at once (ENXIO), as does a device that is
        // not there; both are no shop file.
        opened.Error = (error == ENXIO || error == ENODEV) && IsOtherThanRegular(path)
                           ? SystemError::NotRegular()
                           : SystemError::Of(error);
        return opened;
    }
    const int descriptor = opened.File.Get();
    if (::fstat(descriptor, &opened.Info) != 0) {
        opened.Error = SystemError::Last();
    } else if (S_ISREG(opened.Info.st_mode)) {
        // Reads and writes of the file itself are to wait as usual.
        const int status = ::fcntl(descriptor, F_GETFL);
        if (status < 0 || ::fcntl(descriptor, F_SETFL, status & ~O_NONBLOCK) != 0)
            opened.Error = SystemError::Last();
    } else {
        opened.Error =
            S_ISDIR(opened.Info.st_mode) ? SystemError::Of(EISDIR) : SystemError::NotRegular();
    }
    // A file that failed is not kept open.
    if (!opened.Error.Ok())
        opened.File = FileDescriptor();
    return opened;
}

}  // namespace tw
