// The copies kept before a change that removes data: the old file in the shop's folder
// "backups" (or the folder a link of that name leads to), a hard link where one can be made
// (no bytes copied), a copy elsewhere, and only the newest of each file kept. Their order is
// the order they were made in, told by a number in the name, whatever the clock said; a mark in
// the name tells whose shop made it, so that shops sharing one backups folder in turn never
// remove each other's. Not responsible for deciding when a backup is due; the writers that drop
// records ask for one.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "datafiles/RuntimeErrorStop.h"
#include "platform/PosixFiles.h"

namespace tw {

inline constexpr std::string_view BackupFolderName = "backups";
inline constexpr int BackupsKept = 20;

// The mark of the shop in the working directory in its backups' names: "s" and eight
// hexadecimal digits made from the folder's path from the root. It stays when the shop is
// restored to the same place (from a copy, or onto another disk mounted there); a shop moved
// elsewhere gets a new one, and the backups under its old mark are then kept, never removed.
std::string ShopBackupMark();

// Keeps the file at `path` as "backups/<dataName>.<YYYYMMDD-HHMMSS>.<mark>.<NNNNNN>", the
// mark ShopBackupMark's, the number (at least six digits, of any length) one above the highest
// of `dataName`'s backups of any shop, synced; then removes the oldest of this shop's backups of
// `dataName` beyond BackupsKept. This shop's are those with its mark and those named before
// marks ("<stamp>.<n>", and the earlier "<stamp>" and "<stamp>-<n>", older than any numbered
// one), which cannot be told apart. On a failure (the step ReplaceBackup) nothing is left half
// made.
struct [[nodiscard]] KeptBackup {
    StepResult<FileStep> Result;
    std::string Name;  // the new backup's name within the folder
};
KeptBackup KeepBackup(const std::string& path, std::string_view dataName);

// Removes a backup that KeepBackup just made (when the change it was made for failed).
void DropBackup(const std::string& kept);

// Removes every backup of this shop's of `dataName` that is the file (device, inode) itself rather
// than an old copy of it, as a change cut off between its backup and its rename leaves one: the
// live file holds those very bytes, so nothing is lost, and the backup stops changing with it.
void DropBackupsSharingFile(std::string_view dataName, dev_t device, ino_t inode);

}  // namespace tw
