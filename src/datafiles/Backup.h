// The copies kept before a change that removes data: the old file in the shop's folder
// "backups" under a dated name, a hard link where one can be made (no bytes copied), a copy
// elsewhere, and only the newest of each file kept. Not responsible for deciding when a
// backup is due; the writers that drop records ask for one.
#pragma once

#include <string>
#include <string_view>

namespace tw {

inline constexpr std::string_view BackupFolderName = "backups";
inline constexpr int BackupsKept = 20;

// Keeps the file at `path` as "backups/<dataName>.<YYYYMMDD-HHMMSS>" (with "-2", "-3", ...
// for a second backup within a second), synced, then removes the oldest backups of
// `dataName` beyond BackupsKept. `kept` is the new backup's name within the folder.
// Returns 0 or the system error that stopped it; nothing is left half made.
int KeepBackup(const std::string& path, std::string_view dataName, std::string& kept);

// Removes a backup that KeepBackup just made (when the change it was made for failed).
void DropBackup(const std::string& kept);

}  // namespace tw
