/*
 * Moves the process into a shop's folder and checks whether a shop file there can be read, without
 * reading its content. File names are taken relative to the working directory, so EnterModeFolder
 * has to succeed before the other functions speak of the intended shop. Failures come back as
 * values, with one line on the stream where the caller gives one.
 */
#include "books/ModeShop.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ostream>

#include "datafiles/DataFileNames.h"
#include "datafiles/ShopLock.h"
#include "platform/HomeFolder.h"
#include "platform/PosixFiles.h"

namespace tw {

bool EnterModeFolder(std::string_view given, std::ostream& err) {
    const std::string folder = ExpandHomeFolder(given, UserHomeFolder());
    if (::chdir(folder.c_str()) != 0) {
        err << "tallywick: cannot open the shop folder " << folder << ": " << std::strerror(errno)
            << "\n";
        return false;
    }
    return true;
}

std::string ShownShopPath(std::string_view name) {
    return ShopLock::FolderName() + "/" + ResolveDataFileName(name);
}

SystemError ShopFileReadProblem(std::string_view name) {
    const std::string file = ResolveDataFileName(name);
    // Without blocking, as the program opens every shop file: a pipe in its place must not hang.
    const FileDescriptor descriptor(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!descriptor.Valid())
        return SystemError::Last();
    struct stat info {};
    // Asks the open descriptor rather than the name, so the answer is about the very file that was
    // opened.
    if (::fstat(descriptor.Get(), &info) != 0)
        return SystemError::Last();
    // A folder opens for reading without an error, so it has to be told apart here.
    if (S_ISDIR(info.st_mode))
        return SystemError::Of(EISDIR);
    if (!S_ISREG(info.st_mode))
        return SystemError::NotRegular();
    return {};
}

bool CanReadShopFile(std::string_view name, std::ostream& err) {
    const SystemError problem = ShopFileReadProblem(name);
    if (problem.Ok())
        return true;
    err << "tallywick: cannot read " << ShownShopPath(name) << ": " << problem.Words() << "\n";
    return false;
}

}  // namespace tw
