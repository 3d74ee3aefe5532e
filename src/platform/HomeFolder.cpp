/*
 * Expands a tilde by joining text alone, with the home folder as a parameter that a separate
 * lookup can supply.
 */
#include "platform/HomeFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace tw {

std::string ExpandHomeFolder(std::string_view folder, std::string_view home) {
    if (folder == "~")
        return std::string(home);
    // Dropping only the tilde keeps the slash: "~/shop" with "/home/u" gives "/home/u/shop".
    if (folder.starts_with("~/"))
        return std::string(home) + std::string(folder.substr(1));
    return std::string(folder);
}

std::string UserHomeFolder() {
    // An empty HOME counts as unset.
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir)
        return entry->pw_dir;
    return {};
}

}  // namespace tw
