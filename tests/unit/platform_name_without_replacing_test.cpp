// A new name that never replaces another: a free name is taken and the old one is gone; a name
// held by a file, a folder or a dangling link is refused with EEXIST and both stay as they
// were. The same on a file system without the no-replace rename (scripted here), where a hard
// link and the old name's removal do the work; any other failure of the rename is answered as
// it is, with no link tried.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/PosixFiles.h"
#include "support/ErrorPrinting.h"
#include "support/TempShop.h"

namespace {

// The error the no-replace rename answers in place of the kernel (0: the kernel answers), and
// how often a hard link was asked for.
int renameError = 0;
int links = 0;

}  // namespace

extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to,
                         unsigned int flags) {
    if (renameError != 0) {
        errno = renameError;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_renameat2, fromFolder, from, toFolder, to, flags));
}

extern "C" int link(const char* from, const char* to) {
    ++links;
    return static_cast<int>(::syscall(SYS_linkat, AT_FDCWD, from, AT_FDCWD, to, 0));
}

namespace tw {
namespace {

using test::TempShop;

enum class Held { Free, ByAFile, ByAFolder, ByADanglingLink };

void Hold(Held held) {
    switch (held) {
        case Held::Free:
            return;
        case Held::ByAFile:
            TempShop::WriteFile("name", "taken");
            return;
        case Held::ByAFolder:
            ASSERT_EQ(::mkdir("name", 0700), 0) << std::strerror(errno);
            return;
        case Held::ByADanglingLink:
            ASSERT_EQ(::symlink("nowhere", "name"), 0) << std::strerror(errno);
            return;
    }
}

TEST(NameWithoutReplacing, TakesOnlyAFreeNameWithOrWithoutTheNoReplaceRename) {
    struct Case {
        const char* Name;
        int RenameError;  // what the no-replace rename answers; 0: the kernel's answer
        Held Holder;
        int Answer;
        int Links;  // hard links asked for
    };
    const Case cases[] = {
        {"a free name", 0, Held::Free, 0, 0},
        {"a name held by a file", 0, Held::ByAFile, EEXIST, 0},
        {"a name held by a folder", 0, Held::ByAFolder, EEXIST, 0},
        {"a name held by a dangling link", 0, Held::ByADanglingLink, EEXIST, 0},
        {"no such rename (EINVAL), a free name", EINVAL, Held::Free, 0, 1},
        {"no such rename (ENOSYS), a free name", ENOSYS, Held::Free, 0, 1},
        {"no such rename, a name held by a file", EINVAL, Held::ByAFile, EEXIST, 1},
        {"no such rename, a name held by a dangling link", EINVAL, Held::ByADanglingLink, EEXIST,
         1},
        {"a rename refused otherwise", EACCES, Held::Free, EACCES, 0},
    };
    for (const Case& c : cases) {
        TempShop shop;
        TempShop::WriteFile("scratch", "the new bytes");
        Hold(c.Holder);
        renameError = c.RenameError;
        links = 0;
        const SystemError answer = NameWithoutReplacing("scratch", "name");
        renameError = 0;
        EXPECT_EQ(answer, SystemError::Of(c.Answer)) << c.Name;
        EXPECT_EQ(links, c.Links) << c.Name;
        struct stat name {};
        const bool named = ::lstat("name", &name) == 0;
        if (c.Answer == 0) {
            EXPECT_EQ(TempShop::ReadFile("name"), "the new bytes") << c.Name;
            EXPECT_EQ(name.st_nlink, 1u) << c.Name << ": one name only";
            EXPECT_FALSE(TempShop::Exists("scratch")) << c.Name;
            continue;
        }
        EXPECT_EQ(TempShop::ReadFile("scratch"), "the new bytes") << c.Name;
        switch (c.Holder) {
            case Held::Free:
                EXPECT_FALSE(named) << c.Name;
                break;
            case Held::ByAFile:
                EXPECT_EQ(TempShop::ReadFile("name"), "taken") << c.Name;
                break;
            case Held::ByAFolder:
                EXPECT_TRUE(named && S_ISDIR(name.st_mode)) << c.Name;
                break;
            case Held::ByADanglingLink:
                EXPECT_TRUE(named && S_ISLNK(name.st_mode)) << c.Name;
                EXPECT_FALSE(std::filesystem::exists("nowhere")) << c.Name;
                break;
        }
    }
}

TEST(NameWithoutReplacing, AMissingFileIsAnsweredAsSuch) {
    TempShop shop;
    for (const int renameFails : {0, EINVAL}) {
        renameError = renameFails;
        EXPECT_EQ(NameWithoutReplacing("missing", "name"), SystemError::Of(ENOENT)) << renameFails;
        renameError = 0;
        EXPECT_FALSE(TempShop::Exists("name")) << renameFails;
    }
}

}  // namespace
}  // namespace tw
