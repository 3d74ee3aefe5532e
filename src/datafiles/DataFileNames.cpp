#include "datafiles/DataFileNames.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

namespace tw {

namespace {

// The smallest (by byte order) entry of the working directory whose name matches `name`
// without regard to case, so the choice among several does not depend on directory order.
bool FindCaseInsensitive(std::string_view name, std::string& found) {
    DIR* directory = opendir(".");
    if (directory == nullptr)
        return false;
    std::string wanted(name);
    bool any = false;
    while (dirent* entry = readdir(directory)) {
        if (strcasecmp(entry->d_name, wanted.c_str()) != 0)
            continue;
        if (!any || found > entry->d_name)
            found = entry->d_name;
        any = true;
    }
    closedir(directory);
    return any;
}

bool EntryExists(const std::string& name) {
    struct stat info;
    return lstat(name.c_str(), &info) == 0;
}

}  // namespace

std::string ResolveDataFileName(std::string_view name) {
    std::string exact(name);
    if (EntryExists(exact))
        return exact;
    std::string found;
    if (FindCaseInsensitive(name, found))
        return found;
    return exact;
}

bool ProbeDataFileName(std::string_view name) {
    std::string found;
    return FindCaseInsensitive(name, found);
}

}  // namespace tw
