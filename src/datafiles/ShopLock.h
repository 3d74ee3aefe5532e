// One running copy per shop: a kernel lock (flock) on every folder the shop writes (the shop's
// folder, each folder that a data file's link leads into, and its backups folder, real or
// reached by a link) and on each data file itself, held while the program runs and released
// by the kernel when it ends, however it ends, so a crash never leaves the shop locked and no
// file is added to any folder. Two shops that share a file by a symbolic link, or one backups
// folder, therefore cannot run at once; nor can two that share a file by a hard link, since a
// file's lock is its inode's, whichever name it was opened by. A data file is locked as found
// at start: a change replaces it with a new file that no other shop's name leads to (a hard link
// elsewhere keeps the old one, which stays locked), so only a hard link made to the new file
// while the program runs goes unseen until the next start, as does a backups folder that the
// first backup makes. Every data file is locked, whatever its link count: a backup is a hard
// link to the old file and raises it (for good, where a change was cut off before its rename),
// so the count cannot tell a shared file from the shop's own backup; the shop's own backups
// lie in its locked backups folder, and no other copy locks a backup. The lock's descriptor
// keeps a replaced file's old contents on the disk until the program ends.
// Not responsible for telling the user.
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

    // Locks the folders and files of the shop in the working directory, never waiting: true
    // when all are held; false when another copy holds one of them, and then none is held and
    // RefusedPath names it. They are taken in one fixed order (folders, then files, each by
    // device and inode), so of two copies that want the same ones one always gets them all.
    // What a file system cannot lock at all is still the user's shop, so that counts as
    // locked. Once held, a later call takes only what is not yet held (a shop made meanwhile).
    // Only regular files are opened, for reading, so no device is opened and no pipe waited on.
    bool Acquire(Mode mode = Mode::Exclusive);

    // Lets every folder go.
    void Release();

    // The folder or file held by another copy, as a path from the root; empty when none was
    // refused.
    const std::string& RefusedPath() const { return refused_; }

    // Whether what refused an Exclusive lock is held only by readers (Shared): tried by taking
    // it shared at once, which succeeds only then.
    bool RefusedByReaders() const { return byReaders_; }

    // The working directory as the user knows it, for the message that names the shop.
    static std::string FolderName();

private:
    struct Held {
        dev_t Device;
        ino_t Inode;
        FileDescriptor Descriptor;
    };
    std::vector<Held> held_;
    std::string refused_;
    bool byReaders_ = false;
};

}  // namespace tw
