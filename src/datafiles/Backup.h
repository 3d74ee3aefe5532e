// The copies kept before a change that removes data: the old file in the shop's folder
// "backups" (or the folder a link of that name leads to), a hard link where one can be made
// (no bytes copied), a copy elsewhere, and only the newest of each file kept. Their order is
// the order they were made in, told by a number in the name, whatever the clock said.
// Not responsible for deciding when a backup is due; the writers that drop records ask for one.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "datafiles/RuntimeErrorStop.h"
#include "platform/PosixFiles.h"

namespace tw {

inline constexpr std::string_view BackupFolderName = "backups";
inline constexpr int BackupsKept = 20;

// Keeps the file at `path` as "backups/<dataName>.<YYYYMMDD-HHMMSS>.<NNNNNN>", the number one
// above the highest of `dataName`'s backups, synced; then removes the oldest backups of
// `dataName` beyond BackupsKept (names of the earlier form "<dataName>.<stamp>" and
// "<dataName>.<stamp>-<n>" count as older than any numbered one). `kept` is the new backup's
// name within the folder. On a failure (the step ReplaceBackup) nothing is left half made.
StepResult<FileStep> KeepBackup(const std::string& path, std::string_view dataName,
                                std::string& kept);

// Removes a backup that KeepBackup just made (when the change it was made for failed).
void DropBackup(const std::string& kept);

// Removes every backup of `dataName` that is the file (device, inode) itself rather than an
// old copy of it, as a change cut off between its backup and its rename leaves one: the live
// file holds those very bytes, so nothing is lost, and the backup stops changing with it.
void DropBackupsSharingFile(std::string_view dataName, dev_t device, ino_t inode);

}  // namespace tw
