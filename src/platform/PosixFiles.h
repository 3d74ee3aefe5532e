// The POSIX calls under the shop's files and the printed documents, each rule written once: a
// descriptor that closes itself, a write that writes everything, the syncs of a file and of a
// folder, a new name that never replaces another, the open of a file that cannot block, and the
// one shape of a failed step.
// Not responsible for what is written or when; the callers decide that.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>

namespace tw {

// What a checked step came to: SystemError 0 when it went well, else the system's error (errno)
// and which of the caller's steps failed (`StepKind` is the caller's own list of steps).
template <typename StepKind>
struct [[nodiscard]] StepResult {
    StepKind Step{};
    int SystemError = 0;

    bool Ok() const { return SystemError == 0; }
};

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
    // Closes now: 0, or the system error of the close. The descriptor is gone either way.
    int Close();

private:
    int descriptor_ = -1;
};

// Writes all of `bytes`, again after an interrupted write and on after a short one: 0, or the
// system error. A write that writes nothing is a full disk (ENOSPC).
int WriteAll(int descriptor, std::string_view bytes);

// Syncs an open file's contents to the disk: 0 or the system error.
int SyncFile(int descriptor);

// Syncs a folder, so that the names made or removed in it last. The one rule for every folder:
// a file system that cannot sync folders at all (EINVAL, EROFS) counts as synced; any other
// error is returned. 0 or the system error.
int SyncFolder(int folder);
// The same for a folder by its path, opened for the sync (a failed open is its error).
int SyncFolder(const std::string& folder);

// Gives the file `from` the name `to` unless that name is taken (by anything, a dangling link
// included). A file system without the no-replace rename gets a hard link and the old name's
// removal, which refuses a taken name just the same. 0, or the error (EEXIST for a taken name).
int NameWithoutReplacing(const std::string& from, const std::string& to);

// The error of a shop file that is not a regular file after following links (a device, a
// pipe, a socket): no system error has this number, and it fits an exit code.
inline constexpr int NotARegularFile = 140;

// Opens `path` without waiting (a pipe or a device must never hold the program), then checks
// what it is: a regular file is kept (the descriptor in `file`, its status in `info`);
// a folder gives EISDIR, anything else NotARegularFile. 0, or the error.
int OpenRegularFile(const std::string& path, int flags, FileDescriptor& file, struct stat& info,
                    mode_t mode = 0666);

}  // namespace tw
