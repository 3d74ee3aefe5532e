// The shop folder named on the command line: it becomes the working directory before any shop
// file is read, and a folder without a shop (missing, or holding none of the seven files) is
// offered a new, empty one. Not responsible for a shop with only some files missing: the main
// window's start-up check deals with that exactly as for a start without a folder.
#pragma once

#include <string>
#include <string_view>

#include "platform/Host.h"

namespace tw {

// "~" and a leading "~/" stand for `home` (desktop launchers pass them on unexpanded); any
// other folder comes back unchanged.
std::string ExpandHomeFolder(std::string_view folder, std::string_view home);

// The user's home folder: $HOME, else the password database's entry, else empty.
std::string UserHomeFolder();

// Makes `folder` (after ExpandHomeFolder) the working directory. When it holds no shop, asks
// whether to start one there: Yes makes the folder if needed and the shop in it and gives true; No
// gives false and changes nothing. A folder that cannot be entered or made is shown in a stop box
// and ends the program with its error number.
bool OpenShopFolder(Host& host, std::string_view folder);

}  // namespace tw
