#include "datafiles/ShopLock.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <tuple>

#include "datafiles/Backup.h"
#include "datafiles/DataFileNames.h"

namespace tw {

namespace {

// The files whose folders the shop writes in (the scratch file and the marker of a new shop
// lie in the shop's own folder, which is locked anyway).
constexpr std::string_view WrittenFiles[] = {CustomerFileName, InvoiceNumberFileName,
                                             ProductFileName, TaxRateFileName,
                                             InvoiceDatabaseFileName};

struct Candidate {
    bool File;
    dev_t Device;
    ino_t Inode;
    std::string Path;
    FileDescriptor Descriptor;
};

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string PathFromRoot(const std::string& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

// Opened for reading only: nothing is created and nothing can be written. A data file is
// opened only when it is a regular file (a device is never opened, a pipe never waited on).
void AddCandidate(const std::string& path, bool folderWanted, std::vector<Candidate>& entries) {
    struct stat info;
    if (!folderWanted && (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)))
        return;
    const int flags = folderWanted ? O_RDONLY | O_DIRECTORY : O_RDONLY | O_NONBLOCK | O_NOCTTY;
    FileDescriptor descriptor(::open(path.c_str(), flags | O_CLOEXEC));
    if (!descriptor.Valid() || ::fstat(descriptor.Get(), &info) != 0)
        return;  // what cannot be opened cannot be written either: its own step will stop
    if (!folderWanted && !S_ISREG(info.st_mode))
        return;
    for (const Candidate& known : entries) {
        if (known.Device == info.st_dev && known.Inode == info.st_ino)
            return;
    }
    entries.push_back({!folderWanted, info.st_dev, info.st_ino, path, std::move(descriptor)});
}

// What the shop writes: its own folder, each data file's folder after following links, each
// data file itself (for the hard links no folder shows), and the backups folder, real or
// reached by a link. Folders come first, so that a shop sharing a folder is told that
// folder rather than a file in it.
std::vector<Candidate> ShopEntries() {
    std::vector<Candidate> entries;
    AddCandidate(".", true, entries);
    for (std::string_view name : WrittenFiles) {
        const std::string resolved = ResolveDataFileName(name);
        AddCandidate(resolved, false, entries);
        struct stat entry;
        if (::lstat(resolved.c_str(), &entry) != 0 || !S_ISLNK(entry.st_mode))
            continue;
        char target[PATH_MAX];
        if (::realpath(resolved.c_str(), target) != nullptr)
            AddCandidate(FolderOf(target), true, entries);
    }
    const std::string backups(BackupFolderName);
    struct stat entry;
    if (::stat(backups.c_str(), &entry) == 0 && S_ISDIR(entry.st_mode))
        AddCandidate(backups, true, entries);
    std::sort(entries.begin(), entries.end(), [](const Candidate& a, const Candidate& b) {
        return std::tie(a.File, a.Device, a.Inode) < std::tie(b.File, b.Device, b.Inode);
    });
    return entries;
}

// 1 locked, 0 held by another copy, -1 the file system cannot lock.
int Lock(int descriptor, int operation) {
    for (;;) {
        if (::flock(descriptor, operation | LOCK_NB) == 0)
            return 1;
        if (errno != EINTR)
            return errno == EWOULDBLOCK ? 0 : -1;
    }
}

}  // namespace

bool ShopLock::Acquire(Mode mode) {
    refused_.clear();
    byReaders_ = false;
    std::vector<Held> taken;
    for (Candidate& entry : ShopEntries()) {
        const bool already = std::any_of(held_.begin(), held_.end(), [&](const Held& h) {
            return h.Device == entry.Device && h.Inode == entry.Inode;
        });
        if (already)
            continue;
        const int locked = Lock(entry.Descriptor.Get(), mode == Mode::Shared ? LOCK_SH : LOCK_EX);
        if (locked == 0) {
            refused_ = PathFromRoot(entry.Path);
            // Readers let another reader in; a writer lets no one. The descriptor's own lock,
            // if this took it, goes with the descriptor.
            byReaders_ = mode == Mode::Exclusive && Lock(entry.Descriptor.Get(), LOCK_SH) > 0;
            // Whatever this call took goes again (closing the descriptor drops its lock);
            // what an earlier call held stays.
            return false;
        }
        if (locked > 0)
            taken.push_back({entry.Device, entry.Inode, std::move(entry.Descriptor)});
    }
    for (Held& h : taken) held_.push_back(std::move(h));
    return true;
}

void ShopLock::Release() {
    held_.clear();
}

std::string ShopLock::FolderName() {
    char path[PATH_MAX];
    if (::getcwd(path, sizeof path) == nullptr)
        return ".";
    return path;
}

}  // namespace tw
