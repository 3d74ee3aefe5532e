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
    dev_t Device;
    ino_t Inode;
    std::string Path;
    FileDescriptor Folder;
};

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string PathFromRoot(const std::string& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

void AddFolder(const std::string& path, std::vector<Candidate>& folders) {
    // Opened for reading only: nothing is created and nothing can be written.
    FileDescriptor folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat info;
    if (!folder.Valid() || ::fstat(folder.Get(), &info) != 0)
        return;  // what cannot be opened cannot be written either: its own step will stop
    for (const Candidate& known : folders) {
        if (known.Device == info.st_dev && known.Inode == info.st_ino)
            return;
    }
    folders.push_back({info.st_dev, info.st_ino, path, std::move(folder)});
}

// The folders the shop writes: its own, each data file's after following links, and the
// one "backups" leads to when it is a link.
std::vector<Candidate> ShopFolders() {
    std::vector<Candidate> folders;
    AddFolder(".", folders);
    for (std::string_view name : WrittenFiles) {
        const std::string resolved = ResolveDataFileName(name);
        struct stat entry;
        if (::lstat(resolved.c_str(), &entry) != 0 || !S_ISLNK(entry.st_mode))
            continue;
        char target[PATH_MAX];
        if (::realpath(resolved.c_str(), target) != nullptr)
            AddFolder(FolderOf(target), folders);
    }
    const std::string backups(BackupFolderName);
    struct stat entry;
    if (::lstat(backups.c_str(), &entry) == 0 && S_ISLNK(entry.st_mode))
        AddFolder(backups, folders);
    std::sort(folders.begin(), folders.end(), [](const Candidate& a, const Candidate& b) {
        return std::tie(a.Device, a.Inode) < std::tie(b.Device, b.Inode);
    });
    return folders;
}

// 1 locked, 0 held by another copy, -1 the file system cannot lock.
int LockFolder(int folder, ShopLock::Mode mode) {
    const int operation = (mode == ShopLock::Mode::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
    for (;;) {
        if (::flock(folder, operation) == 0)
            return 1;
        if (errno != EINTR)
            return errno == EWOULDBLOCK ? 0 : -1;
    }
}

}  // namespace

bool ShopLock::Acquire(Mode mode) {
    refused_.clear();
    std::vector<Held> taken;
    for (Candidate& folder : ShopFolders()) {
        const bool already = std::any_of(held_.begin(), held_.end(), [&](const Held& h) {
            return h.Device == folder.Device && h.Inode == folder.Inode;
        });
        if (already)
            continue;
        const int locked = LockFolder(folder.Folder.Get(), mode);
        if (locked == 0) {
            refused_ = PathFromRoot(folder.Path);
            // Whatever this call took goes again (closing the descriptor drops its lock);
            // what an earlier call held stays.
            return false;
        }
        if (locked > 0)
            taken.push_back({folder.Device, folder.Inode, std::move(folder.Folder)});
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
