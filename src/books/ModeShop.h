// The shop folder of a command-line mode: entered as the window enters it ("~" expanded), but
// never offered a new shop, and its files looked at before a mode reads them, so that a
// missing or unreadable file is one line on standard error rather than a stop.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace tw {

// Makes `folder` the working directory; false, with one line on `err`, when it cannot.
bool EnterModeFolder(std::string_view folder, std::ostream& err);

// The shop file as a path the user knows (from the root).
std::string ShownShopPath(std::string_view name);

// 0 when the shop file `name` is a regular file that can be opened for reading, else the
// system error (ENOENT, EACCES, ...; EISDIR or EINVAL for what is not a regular file).
int ShopFileReadProblem(std::string_view name);

// The same, saying "tallywick: cannot read PATH: REASON" on `err`; false when it cannot.
bool CanReadShopFile(std::string_view name, std::ostream& err);

}  // namespace tw
