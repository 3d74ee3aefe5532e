// The user's home folder and the "~" that stands for it in a folder named on the command line,
// which both the window and the books modes take. Not responsible for entering or checking the
// folder (app/ShopFolder.h, books/ModeShop.h).
#pragma once

#include <string>
#include <string_view>

namespace tw {

// "~" and a leading "~/" stand for `home` (desktop launchers pass them on unexpanded); any
// other folder comes back unchanged.
std::string ExpandHomeFolder(std::string_view folder, std::string_view home);

// The user's home folder: $HOME, else the password database's entry, else empty.
std::string UserHomeFolder();

}  // namespace tw
