// The small POSIX pieces the shop's file code shares: a descriptor that closes itself, a write
// that writes everything, a folder sync, and the open of a data file that cannot block.
// Not responsible for what is written or when; the callers decide that.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>

namespace tw {

// Owns one descriptor and closes it when it goes (the close's result is not wanted there:
// a caller who must know it calls Close).
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
    ~FileDescriptor();
    FileDescriptor(FileDescriptor&& other) noexcept : descriptor_(other.Release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return descriptor_; }
    bool Valid() const { return descriptor_ >= 0; }
    int Release();
    // Closes now: 0, or the system error of the close.
    int Close();

private:
    int descriptor_ = -1;
};

// Writes all of `bytes`: 0, or the system error (ENOSPC for a write that wrote nothing).
int WriteAll(int descriptor, std::string_view bytes);

// Syncs a folder, so that the names made or removed in it last; a file system that cannot
// sync folders at all (EINVAL, EROFS) counts as synced. 0 or the system error.
int SyncFolder(const std::string& folder);

// The error of a shop file that is not a regular file after following links (a device, a
// pipe, a socket): no system error has this number, and it fits an exit code.
inline constexpr int NotARegularFile = 140;

// Opens `path` without waiting (a pipe or a device must never hold the program), then checks
// what it is: a regular file is kept (the descriptor in `file`, its status in `info`);
// a folder gives EISDIR, anything else NotARegularFile. 0, or the error.
int OpenRegularFile(const std::string& path, int flags, FileDescriptor& file, struct stat& info,
                    mode_t mode = 0666);

}  // namespace tw
