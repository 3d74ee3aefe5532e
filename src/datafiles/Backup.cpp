#include "datafiles/Backup.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <vector>

#include "model/Amount.h"
#include "platform/PosixFiles.h"

namespace tw {

namespace {

constexpr std::size_t StampLength = 15;  // YYYYMMDD-HHMMSS
constexpr std::size_t NumberWidth = 6;
constexpr std::size_t MarkLength = 9;  // "s" and eight hexadecimal digits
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

// A number of any length as its digits without leading zeros ("" for zero), so that two
// compare by length first and then digit by digit.
std::string PlainDigits(std::string_view digits) {
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string_view::npos ? std::string() : std::string(digits.substr(first));
}

bool NumberLess(const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// One above `number` (plain digits), however long it is.
std::string NumberAbove(std::string number) {
    for (std::size_t i = number.size(); i-- > 0;) {
        if (number[i] != '9') {
            ++number[i];
            return number;
        }
        number[i] = '0';
    }
    return "1" + number;
}

// When a backup was made, as its name tells it, and whose it is. Numbered names are the newer
// kind and sort by their number alone; the earlier kind sorts by its stamp and its number
// within that second.
struct BackupAge {
    bool Numbered = false;
    std::string Number;  // plain digits: numbered, the number; else the number within the second
    std::string Stamp;
    std::string Mark;  // the shop that made it; empty in the names of before marks

    bool operator<(const BackupAge& other) const {
        if (Numbered != other.Numbered)
            return !Numbered;
        if (!Numbered && Stamp != other.Stamp)
            return Stamp < other.Stamp;
        return NumberLess(Number, other.Number);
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

bool IsMark(std::string_view text) {
    return text.size() == MarkLength && text[0] == 's' &&
           std::all_of(text.begin() + 1, text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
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
    age.Number = "1";
    age.Mark.clear();
    if (rest.empty())
        return true;
    if (rest[0] == '-') {
        age.Number = PlainDigits(rest.substr(1));
        return rest.size() <= 3 && IsPlainDigits(rest.substr(1));
    }
    if (rest[0] != '.')
        return false;
    rest.remove_prefix(1);
    if (rest.size() > MarkLength && rest[MarkLength] == '.' && IsMark(rest.substr(0, MarkLength))) {
        age.Mark.assign(rest.substr(0, MarkLength));
        rest.remove_prefix(MarkLength + 1);
    }
    age.Numbered = true;
    age.Number = PlainDigits(rest);
    return IsPlainDigits(rest);
}

struct Entry {
    BackupAge Age;
    std::string Name;
};

// Every backup of `dataName` in the folder, oldest first; with `mark` given, only those of
// that shop and those named before marks, which may be any shop's and so count as its own.
std::vector<Entry> ListBackups(int folder, std::string_view dataName,
                               std::optional<std::string_view> mark) {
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
        if (AgeOfBackup(entry->d_name, dataName, backup.Age) &&
            (!mark || backup.Age.Mark.empty() || backup.Age.Mark == *mark)) {
            backup.Name = entry->d_name;
            backups.push_back(std::move(backup));
        }
    }
    std::sort(backups.begin(), backups.end(),
              [](const Entry& a, const Entry& b) { return a.Age < b.Age; });
    return backups;
}

// One above the highest number of any shop's backup of the file, so that names stay apart
// in a folder that shops share in turn.
std::string NextNumber(const std::vector<Entry>& backups) {
    std::string highest;
    for (const Entry& backup : backups) {
        if (backup.Age.Numbered && NumberLess(highest, backup.Age.Number))
            highest = backup.Age.Number;
    }
    return NumberAbove(highest);
}

std::string NumberedName(std::string_view dataName, const std::string& stamp,
                         const std::string& mark, const std::string& number) {
    const std::size_t padding = number.size() < NumberWidth ? NumberWidth - number.size() : 0;
    return std::string(dataName) + "." + stamp + "." + mark + "." + std::string(padding, '0') +
           number;
}

SystemError CopyInto(int folder, const std::string& path, const std::string& name) {
    const OpenedFile source = OpenRegularFile(path, O_RDONLY);
    if (!source.Error.Ok())
        return source.Error;
    FileDescriptor copy(
        ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!copy.Valid())
        return SystemError::Last();
    SystemError error;
    char buffer[64 * 1024];
    for (;;) {
        ssize_t got = ::read(source.File.Get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            error = got < 0 ? SystemError::Last() : SystemError{};
            break;
        }
        error = WriteAll(copy.Get(), std::string_view(buffer, static_cast<std::size_t>(got)));
        if (!error.Ok())
            break;
    }
    // The copy is as private as the file it keeps; its owner is whoever made it.
    if (error.Ok() && ::fchmod(copy.Get(), source.Info.st_mode & 0777) != 0)
        error = SystemError::Last();
    if (error.Ok())
        error = SyncFile(copy.Get());
    const SystemError closed = copy.Close();
    if (error.Ok())
        error = closed;
    if (!error.Ok())
        ::unlinkat(folder, name.c_str(), 0);
    return error;
}

// Where a hard link is not possible (another file system, one without links, a link that the
// system's hard-link protection forbids), a copy keeps the old contents all the same.
bool CopyInstead(SystemError error) {
    return error.Is(EXDEV) || error.Is(EPERM) || error.Is(EMLINK) || error.Is(ENOTSUP) ||
           error.Is(EOPNOTSUPP);
}

void RemoveOldest(int folder, std::string_view dataName, const std::string& mark) {
    const std::vector<Entry> backups = ListBackups(folder, dataName, mark);
    // An old backup that cannot be removed costs room, never data; the change goes on.
    for (std::size_t i = 0; i + BackupsKept < backups.size(); ++i) {
        ::unlinkat(folder, backups[i].Name.c_str(), 0);
    }
}

// The backups folder, made when missing. It may be a link to a folder (elsewhere, on
// another disk); anything else in its place, a link to nothing included, is no folder.
struct BackupFolder {
    SystemError Error;
    FileDescriptor Folder;
};

BackupFolder OpenBackupFolder() {
    const std::string folderName(BackupFolderName);
    if (::mkdir(folderName.c_str(), 0777) != 0 && errno != EEXIST)
        return {SystemError::Last(), {}};
    FileDescriptor folder(::open(folderName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.Valid())
        return {SystemError::Of(errno == ENOENT ? ENOTDIR : errno), {}};
    return {{}, std::move(folder)};
}

}  // namespace

std::string ShopBackupMark() {
    char path[PATH_MAX];
    const std::string_view folder = ::getcwd(path, sizeof path) != nullptr ? path : ".";
    std::uint32_t hash = 2166136261u;  // FNV-1a
    for (const char c : folder) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    char mark[16];
    std::snprintf(mark, sizeof mark, "s%08x", static_cast<unsigned>(hash));
    return mark;
}

KeptBackup KeepBackup(const std::string& path, std::string_view dataName) {
    const BackupFolder opened = OpenBackupFolder();
    if (!opened.Error.Ok())
        return {{FileStep::ReplaceBackup, opened.Error}, {}};
    const int folder = opened.Folder.Get();
    const std::string stamp = Stamp();
    const std::string mark = ShopBackupMark();
    std::string number = NextNumber(ListBackups(folder, dataName, std::nullopt));
    std::string kept;
    SystemError error = SystemError::Of(EEXIST);
    for (int tries = 0; tries < MostNameTries && error.Is(EEXIST);
         ++tries, number = NumberAbove(number)) {
        kept = NumberedName(dataName, stamp, mark, number);
        error = ::linkat(AT_FDCWD, path.c_str(), folder, kept.c_str(), 0) == 0
                    ? SystemError{}
                    : SystemError::Last();
        if (CopyInstead(error))
            error = CopyInto(folder, path, kept);
    }
    // The backup must be on the disk before the change that it guards.
    if (error.Ok()) {
        error = SyncFolder(folder);
        if (!error.Ok())
            ::unlinkat(folder, kept.c_str(), 0);
    }
    if (error.Ok())
        RemoveOldest(folder, dataName, mark);
    return {{FileStep::ReplaceBackup, error}, std::move(kept)};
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
    for (const Entry& backup : ListBackups(folder.Get(), dataName, ShopBackupMark())) {
        struct stat info;
        if (::fstatat(folder.Get(), backup.Name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            info.st_dev == device && info.st_ino == inode) {
            // Should this fail, the change still goes on: the file is whole either way.
            dropped = ::unlinkat(folder.Get(), backup.Name.c_str(), 0) == 0 || dropped;
        }
    }
    // Nor does a failed sync stop it: the file is whole either way.
    if (dropped)
        static_cast<void>(SyncFolder(folder.Get()));
}

}  // namespace tw
