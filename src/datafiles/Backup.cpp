#include "datafiles/Backup.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <vector>

namespace tw {

namespace {

constexpr std::size_t StampLength = 15;  // YYYYMMDD-HHMMSS
constexpr int MostPerSecond = 99;

std::string Stamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

// A backup's age as its name tells it: the stamp, then the number within its second
// (1 for the first). False for a name that is not a backup of `dataName`.
bool AgeOfBackup(std::string_view name, std::string_view dataName, std::string& stamp,
                 int& sequence) {
    if (name.size() < dataName.size() + 1 + StampLength ||
        name.substr(0, dataName.size()) != dataName || name[dataName.size()] != '.') {
        return false;
    }
    std::string_view rest = name.substr(dataName.size() + 1);
    for (std::size_t i = 0; i < StampLength; ++i) {
        const bool digit = rest[i] >= '0' && rest[i] <= '9';
        if (i == 8 ? rest[i] != '-' : !digit)
            return false;
    }
    stamp.assign(rest.substr(0, StampLength));
    rest.remove_prefix(StampLength);
    sequence = 1;
    if (rest.empty())
        return true;
    if (rest.size() < 2 || rest.size() > 3 || rest[0] != '-')
        return false;
    sequence = 0;
    for (char c : rest.substr(1)) {
        if (c < '0' || c > '9')
            return false;
        sequence = sequence * 10 + (c - '0');
    }
    return true;
}

int CopyInto(int folder, const std::string& path, const std::string& name) {
    int source = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0)
        return errno;
    struct stat info;
    if (::fstat(source, &info) != 0) {
        int error = errno;
        ::close(source);
        return error;
    }
    int copy =
        ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (copy < 0) {
        int error = errno;
        ::close(source);
        return error;
    }
    int error = 0;
    char buffer[64 * 1024];
    for (;;) {
        ssize_t got = ::read(source, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            error = got < 0 ? errno : 0;
            break;
        }
        for (ssize_t done = 0; done < got && error == 0;) {
            ssize_t n = ::write(copy, buffer + done, static_cast<std::size_t>(got - done));
            if (n < 0 && errno == EINTR)
                continue;
            error = n < 0 ? errno : n == 0 ? ENOSPC : 0;
            done += n > 0 ? n : 0;
        }
        if (error != 0)
            break;
    }
    // The copy is as private as the file it keeps; its owner is whoever made it.
    if (error == 0 && ::fchmod(copy, info.st_mode & 0777) != 0)
        error = errno;
    if (error == 0 && ::fsync(copy) != 0)
        error = errno;
    if (::close(copy) != 0 && error == 0)
        error = errno;
    ::close(source);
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
    int listed = ::dup(folder);
    if (listed < 0)
        return;
    DIR* directory = ::fdopendir(listed);
    if (directory == nullptr) {
        ::close(listed);
        return;
    }
    struct Entry {
        std::string Stamp;
        int Sequence;
        std::string Name;
    };
    std::vector<Entry> backups;
    while (dirent* entry = ::readdir(directory)) {
        Entry backup;
        if (AgeOfBackup(entry->d_name, dataName, backup.Stamp, backup.Sequence)) {
            backup.Name = entry->d_name;
            backups.push_back(std::move(backup));
        }
    }
    ::closedir(directory);
    if (backups.size() <= static_cast<std::size_t>(BackupsKept))
        return;
    std::sort(backups.begin(), backups.end(), [](const Entry& a, const Entry& b) {
        return a.Stamp != b.Stamp ? a.Stamp < b.Stamp : a.Sequence < b.Sequence;
    });
    // An old backup that cannot be removed costs room, never data; the change goes on.
    for (std::size_t i = 0; i + BackupsKept < backups.size(); ++i) {
        ::unlinkat(folder, backups[i].Name.c_str(), 0);
    }
}

}  // namespace

int KeepBackup(const std::string& path, std::string_view dataName, std::string& kept) {
    const std::string folderName(BackupFolderName);
    if (::mkdir(folderName.c_str(), 0777) != 0 && errno != EEXIST)
        return errno;
    // The folder is the shop's own: a link standing in its place is not followed.
    int folder = ::open(folderName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return errno;
    const std::string base = std::string(dataName) + "." + Stamp();
    int error = EEXIST;
    for (int sequence = 1; sequence <= MostPerSecond && error == EEXIST; ++sequence) {
        kept = sequence == 1 ? base : base + "-" + std::to_string(sequence);
        error = ::linkat(AT_FDCWD, path.c_str(), folder, kept.c_str(), 0) == 0 ? 0 : errno;
        if (CopyInstead(error))
            error = CopyInto(folder, path, kept);
    }
    // The backup must be on the disk before the change that it guards.
    if (error == 0 && ::fsync(folder) != 0 && errno != EINVAL && errno != EROFS) {
        error = errno;
        ::unlinkat(folder, kept.c_str(), 0);
    }
    if (error == 0)
        RemoveOldest(folder, dataName);
    ::close(folder);
    return error;
}

void DropBackup(const std::string& kept) {
    const std::string path = std::string(BackupFolderName) + "/" + kept;
    ::unlink(path.c_str());
}

}  // namespace tw
