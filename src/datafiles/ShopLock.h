// One running copy per shop: a kernel lock on every folder the shop writes (the shop's folder,
// each folder that a data file's link leads into, and the folder a "backups" link leads to),
// held while the program runs and released by the kernel when it ends, however it ends, so a
// crash never leaves the shop locked and no file is added to any folder. Two shops that share
// a file by link therefore cannot run at once. Not responsible for telling the user.
#pragma once

#include <string>
#include <vector>

#include "platform/PosixFiles.h"

namespace tw {

class ShopLock {
public:
    // Exclusive for a copy that may write; Shared for readers that only must not meet a
    // writer (several of them may hold the shop at once).
    enum class Mode { Exclusive, Shared };

    ShopLock() = default;
    ShopLock(const ShopLock&) = delete;
    ShopLock& operator=(const ShopLock&) = delete;

    // Locks the folders of the shop in the working directory, never waiting: true when all are
    // held; false when another copy holds one of them, and then none is held and
    // RefusedFolder names it. The folders are taken in one fixed order (by device and inode),
    // so of two copies that want the same folders one always gets them all. A folder whose
    // file system cannot lock at all is still the user's shop, so that counts as locked.
    // Once held, a later call takes only the folders not yet held (a shop made meanwhile).
    bool Acquire(Mode mode = Mode::Exclusive);

    // Lets every folder go.
    void Release();

    // The folder held by another copy, as a path from the root; empty when none was refused.
    const std::string& RefusedFolder() const { return refused_; }

    // The working directory as the user knows it, for the message that names the shop.
    static std::string FolderName();

private:
    struct Held {
        dev_t Device;
        ino_t Inode;
        FileDescriptor Folder;
    };
    std::vector<Held> held_;
    std::string refused_;
};

}  // namespace tw
