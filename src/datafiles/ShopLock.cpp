#include "datafiles/ShopLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace tw {

ShopLock::~ShopLock() {
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

bool ShopLock::Acquire(Mode mode) {
    if (descriptor_ >= 0)
        return true;
    // The folder opened for reading only: nothing is created and nothing can be written.
    descriptor_ = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor_ < 0)
        return true;
    for (;;) {
        if (::flock(descriptor_, (mode == Mode::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB) == 0)
            return true;
        if (errno != EINTR)
            break;
    }
    const bool heldElsewhere = errno == EWOULDBLOCK;
    ::close(descriptor_);
    descriptor_ = -1;
    return !heldElsewhere;
}

std::string ShopLock::FolderName() {
    char path[PATH_MAX];
    if (::getcwd(path, sizeof path) == nullptr)
        return ".";
    return path;
}

}  // namespace tw
