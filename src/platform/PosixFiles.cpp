#include "platform/PosixFiles.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

namespace tw {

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

int FileDescriptor::Close() {
    if (descriptor_ < 0)
        return 0;
    // The descriptor is gone after close whatever it answers; it is never closed twice.
    const int closed = ::close(Release());
    return closed == 0 ? 0 : errno;
}

int WriteAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(descriptor, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return ENOSPC;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

int SyncFile(int descriptor) {
    return ::fsync(descriptor) == 0 ? 0 : errno;
}

int SyncFolder(int folder) {
    if (::fsync(folder) == 0)
        return 0;
    const int error = errno;
    return error == EINVAL || error == EROFS ? 0 : error;
}

int SyncFolder(const std::string& folder) {
    FileDescriptor descriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!descriptor.Valid())
        return errno;
    return SyncFolder(descriptor.Get());
}

int NameWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    if (::link(from.c_str(), to.c_str()) != 0)
        return errno;
    ::unlink(from.c_str());
    return 0;
}

namespace {

bool IsOtherThanRegular(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

}  // namespace

int OpenRegularFile(const std::string& path, int flags, FileDescriptor& file, struct stat& info,
                    mode_t mode) {
    // A terminal in its place must not become the program's own either.
    file = FileDescriptor(::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode));
    if (!file.Valid()) {
        const int error = errno;
        // A pipe without a reader refuses a writer at once (ENXIO), as does a device that is
        // not there; both are no shop file.
        return (error == ENXIO || error == ENODEV) && IsOtherThanRegular(path) ? NotARegularFile
                                                                               : error;
    }
    if (::fstat(file.Get(), &info) != 0)
        return errno;
    if (S_ISREG(info.st_mode)) {
        // Reads and writes of the file itself are to wait as usual.
        const int status = ::fcntl(file.Get(), F_GETFL);
        if (status < 0 || ::fcntl(file.Get(), F_SETFL, status & ~O_NONBLOCK) != 0)
            return errno;
        return 0;
    }
    file = FileDescriptor();
    return S_ISDIR(info.st_mode) ? EISDIR : NotARegularFile;
}

}  // namespace tw
