#include "datafiles/Backup.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/PosixFiles.h"

namespace tw {

namespace {

constexpr std::size_t StampLength = 15;  // YYYYMMDD-HHMMSS
constexpr int NumberWidth = 6;
constexpr int MostNameTries = 1000;

std::string Stamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

// A run of 1 to 18 digits as a number; false for anything else.
bool ParseDigits(std::string_view text, std::int64_t& value) {
    if (text.empty() || text.size() > 18)
        return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// When a backup was made, as its name tells it. Numbered names are the newer kind and sort by
// their number alone; the earlier kind sorts by its stamp and its number within that second.
struct BackupAge {
    bool Numbered = false;
    std::int64_t Number = 0;  // numbered: the number; earlier kind: the number within the second
    std::string Stamp;

    bool operator<(const BackupAge& other) const {
        if (Numbered != other.Numbered)
            return !Numbered;
        if (Numbered)
            return Number < other.Number;
        return std::tie(Stamp, Number) < std::tie(other.Stamp, other.Number);
    }
};

bool IsStamp(std::string_view text) {
    if (text.size() != StampLength)
        return false;
    for (std::size_t i = 0; i < StampLength; ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (i == 8 ? text[i] != '-' : !digit)
            return false;
    }
    return true;
}

// False for a name that is not a backup of `dataName`.
bool AgeOfBackup(std::string_view name, std::string_view dataName, BackupAge& age) {
    if (name.size() < dataName.size() + 1 + StampLength ||
        name.substr(0, dataName.size()) != dataName || name[dataName.size()] != '.') {
        return false;
    }
    std::string_view rest = name.substr(dataName.size() + 1);
    if (!IsStamp(rest.substr(0, StampLength)))
        return false;
    age.Stamp.assign(rest.substr(0, StampLength));
    rest.remove_prefix(StampLength);
    age.Numbered = false;
    age.Number = 1;
    if (rest.empty())
        return true;
    if (rest[0] == '.') {
        age.Numbered = true;
        return ParseDigits(rest.substr(1), age.Number);
    }
    return rest[0] == '-' && rest.size() <= 3 && ParseDigits(rest.substr(1), age.Number);
}

struct Entry {
    BackupAge Age;
    std::string Name;
};

// Every backup of `dataName` in the folder, oldest first.
std::vector<Entry> ListBackups(int folder, std::string_view dataName) {
    std::vector<Entry> backups;
    FileDescriptor listed(::dup(folder));
    if (!listed.Valid())
        return backups;
    const std::unique_ptr<DIR, int (*)(DIR*)> directory(::fdopendir(listed.Get()), ::closedir);
    if (directory == nullptr)
        return backups;
    listed.Release();  // the directory stream owns it now
    ::rewinddir(directory.get());
    while (dirent* entry = ::readdir(directory.get())) {
        Entry backup;
        if (AgeOfBackup(entry->d_name, dataName, backup.Age)) {
            backup.Name = entry->d_name;
            backups.push_back(std::move(backup));
        }
    }
    std::sort(backups.begin(), backups.end(),
              [](const Entry& a, const Entry& b) { return a.Age < b.Age; });
    return backups;
}

std::int64_t NextNumber(const std::vector<Entry>& backups) {
    std::int64_t highest = 0;
    for (const Entry& backup : backups) {
        if (backup.Age.Numbered)
            highest = std::max(highest, backup.Age.Number);
    }
    return highest + 1;
}

std::string NumberedName(std::string_view dataName, const std::string& stamp, std::int64_t number) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%0*lld", NumberWidth, static_cast<long long>(number));
    return std::string(dataName) + "." + stamp + "." + digits;
}

int CopyInto(int folder, const std::string& path, const std::string& name) {
    FileDescriptor source;
    struct stat info;
    if (int error = OpenRegularFile(path, O_RDONLY, source, info); error != 0)
        return error;
    FileDescriptor copy(
        ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!copy.Valid())
        return errno;
    int error = 0;
    char buffer[64 * 1024];
    for (;;) {
        ssize_t got = ::read(source.Get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            error = got < 0 ? errno : 0;
            break;
        }
        error = WriteAll(copy.Get(), std::string_view(buffer, static_cast<std::size_t>(got)));
        if (error != 0)
            break;
    }
    // The copy is as private as the file it keeps; its owner is whoever made it.
    if (error == 0 && ::fchmod(copy.Get(), info.st_mode & 0777) != 0)
        error = errno;
    if (error == 0)
        error = SyncFile(copy.Get());
    const int closed = copy.Close();
    if (error == 0)
        error = closed;
    if (error != 0)
        ::unlinkat(folder, name.c_str(), 0);
    return error;
}

// Where a hard link is not possible (another file system, one without links, a link that the
// system's hard-link protection forbids), a copy keeps the old contents all the same.
bool CopyInstead(int error) {
    return error == EXDEV || error == EPERM || error == EMLINK || error == ENOTSUP ||
           error == EOPNOTSUPP;
}

void RemoveOldest(int folder, std::string_view dataName) {
    const std::vector<Entry> backups = ListBackups(folder, dataName);
    // An old backup that cannot be removed costs room, never data; the change goes on.
    for (std::size_t i = 0; i + BackupsKept < backups.size(); ++i) {
        ::unlinkat(folder, backups[i].Name.c_str(), 0);
    }
}

// The backups folder, made when missing. It may be a link to a folder (elsewhere, on
// another disk); anything else in its place, a link to nothing included, is no folder.
int OpenBackupFolder(FileDescriptor& folder) {
    const std::string folderName(BackupFolderName);
    if (::mkdir(folderName.c_str(), 0777) != 0 && errno != EEXIST)
        return errno;
    folder = FileDescriptor(::open(folderName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.Valid())
        return errno == ENOENT ? ENOTDIR : errno;
    return 0;
}

}  // namespace

StepResult<FileStep> KeepBackup(const std::string& path, std::string_view dataName,
                                std::string& kept) {
    FileDescriptor folder;
    if (int error = OpenBackupFolder(folder); error != 0)
        return {FileStep::ReplaceBackup, error};
    const std::string stamp = Stamp();
    std::int64_t number = NextNumber(ListBackups(folder.Get(), dataName));
    int error = EEXIST;
    for (int tries = 0; tries < MostNameTries && error == EEXIST; ++tries, ++number) {
        kept = NumberedName(dataName, stamp, number);
        error = ::linkat(AT_FDCWD, path.c_str(), folder.Get(), kept.c_str(), 0) == 0 ? 0 : errno;
        if (CopyInstead(error))
            error = CopyInto(folder.Get(), path, kept);
    }
    // The backup must be on the disk before the change that it guards.
    if (error == 0) {
        error = SyncFolder(folder.Get());
        if (error != 0)
            ::unlinkat(folder.Get(), kept.c_str(), 0);
    }
    if (error == 0)
        RemoveOldest(folder.Get(), dataName);
    return {FileStep::ReplaceBackup, error};
}

void DropBackup(const std::string& kept) {
    FileDescriptor folder(
        ::open(std::string(BackupFolderName).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Valid())
        ::unlinkat(folder.Get(), kept.c_str(), 0);
}

void DropBackupsSharingFile(std::string_view dataName, dev_t device, ino_t inode) {
    FileDescriptor folder(
        ::open(std::string(BackupFolderName).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.Valid())
        return;  // no backups, nothing shared
    bool dropped = false;
    for (const Entry& backup : ListBackups(folder.Get(), dataName)) {
        struct stat info;
        if (::fstatat(folder.Get(), backup.Name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            info.st_dev == device && info.st_ino == inode) {
            // Should this fail, the change still goes on: the file is whole either way.
            dropped = ::unlinkat(folder.Get(), backup.Name.c_str(), 0) == 0 || dropped;
        }
    }
    // Nor does a failed sync stop it: the file is whole either way.
    if (dropped)
        SyncFolder(folder.Get());
}

}  // namespace tw
