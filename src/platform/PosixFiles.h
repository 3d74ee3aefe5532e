// The POSIX calls under the shop's files and the printed documents, each rule written once: a
// descriptor that closes itself, a write that writes everything, the syncs of a file and of a
// folder, a new name that never replaces another, the open of a file that cannot block, and the
// one shape of a failed step.
// Not responsible for what is written or when; the callers decide that.
#pragma once

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <string_view>

namespace tw {

// What a call of this layer came to: nothing wrong, the system's error (errno), or a file that
// is there but is no regular file (a device, a pipe, a socket), which no errno names. The one
// shape every call below answers with; what a user is shown for it is the caller's to say.
struct [[nodiscard]] SystemError {
    enum class Kind : std::uint8_t { None, System, NotARegularFile };
    Kind What = Kind::None;
    int Number = 0;  // the errno of a System error, else 0

    // The error `number` (errno); none for 0.
    static constexpr SystemError Of(int number) {
        return number == 0 ? SystemError{} : SystemError{Kind::System, number};
    }
    // The error a failed call has just left in errno.
    static SystemError Last() { return Of(errno); }
    static constexpr SystemError NotRegular() { return {Kind::NotARegularFile, 0}; }

    bool Ok() const { return What == Kind::None; }
    bool Is(int number) const { return What == Kind::System && Number == number; }
    // The system's words for it ("No space left on device"); "not a regular file".
    std::string Words() const;
    bool operator==(const SystemError&) const = default;
};

// What a checked step came to: the error, and which of the caller's steps failed (`StepKind` is
// the caller's own list of steps).
template <typename StepKind>
struct [[nodiscard]] StepResult {
    StepKind Step{};
    SystemError Error{};

    bool Ok() const { return Error.Ok(); }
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
    // Closes now: the close's error, if any. The descriptor is gone either way.
    SystemError Close();

private:
    int descriptor_ = -1;
};

// Writes all of `bytes`, again after an interrupted write and on after a short one: 0, or the
// system error. A write that writes nothing is a full disk (ENOSPC).
SystemError WriteAll(int descriptor, std::string_view bytes);

// Syncs an open file's contents to the disk.
SystemError SyncFile(int descriptor);

// Syncs a folder, so that the names made or removed in it last. The one rule for every folder:
// a file system that cannot sync folders at all (EINVAL, EROFS) counts as synced; any other
// error is returned.
SystemError SyncFolder(int folder);
// The same for a folder by its path, opened for the sync (a failed open is its error).
SystemError SyncFolder(const std::string& folder);

// Gives the file `from` the name `to` unless that name is taken (by anything, a dangling link
// included). A file system without the no-replace rename gets a hard link and the old name's
// removal, which refuses a taken name just the same. EEXIST for a taken name.
SystemError NameWithoutReplacing(const std::string& from, const std::string& to);

// A file that OpenRegularFile opened: its descriptor and status, or why it was not kept (no
// descriptor is left open then).
struct OpenedFile {
    SystemError Error;
    FileDescriptor File;  // valid when Error is none
    struct stat Info {};  // the regular file's status
};

// Opens `path` without waiting (a pipe or a device must never hold the program), then checks
// what it is: a regular file is kept; a folder gives EISDIR, anything else (after following
// links) SystemError::NotRegular().
[[nodiscard]] OpenedFile OpenRegularFile(const std::string& path, int flags, mode_t mode = 0666);

}  // namespace tw
