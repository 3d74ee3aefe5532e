// One running copy per shop: a kernel lock on the shop's folder itself, held while the program
// runs and released by the kernel when it ends, however it ends, so a crash never leaves the
// shop locked and no file is added to the folder. Not responsible for telling the user.
#pragma once

#include <string>

namespace tw {

class ShopLock {
public:
    ShopLock() = default;
    ~ShopLock();
    ShopLock(const ShopLock&) = delete;
    ShopLock& operator=(const ShopLock&) = delete;

    // Exclusive for a running program; shared for a reader that changes nothing (the check),
    // which any number may hold at once, but not beside an exclusive holder.
    enum class Mode { Exclusive, Shared };

    // Locks the working directory, without waiting; false when another copy holds it. A
    // folder whose file system cannot lock at all is still the user's shop, so that counts as
    // locked.
    bool Acquire(Mode mode = Mode::Exclusive);

    // The working directory as the user knows it, for the message that names the shop.
    static std::string FolderName();

private:
    int descriptor_ = -1;
};

}  // namespace tw
