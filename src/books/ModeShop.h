// The shop folder of a command-line mode: entered as the window enters it ("~" expanded), but
// never offered a new shop, and its files looked at before a mode reads them, so that a
// missing or unreadable file is one line on standard error rather than a stop.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "platform/PosixFiles.h"

namespace tw {

// Makes `folder` the working directory; false, with one line on `err`, when it cannot.
bool EnterModeFolder(std::string_view folder, std::ostream& err);

// The shop file as a path the user knows (from the root).
std::string ShownShopPath(std::string_view name);

// Nothing wrong when the shop file `name` is a regular file that can be opened for reading,
// else the system error (ENOENT, EACCES, ...; EISDIR for a folder), or not a regular file.
SystemError ShopFileReadProblem(std::string_view name);

// The same, saying "tallywick: cannot read PATH: REASON" on `err`; false when it cannot.
bool CanReadShopFile(std::string_view name, std::ostream& err);

}  // namespace tw
