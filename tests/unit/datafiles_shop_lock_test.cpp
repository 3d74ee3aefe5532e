// The shop lock covers every folder the shop writes: its own, the folders its data files'
// links lead into, and the folder a "backups" link leads to. A shop that shares any of them
// with one in use is refused, names the folder, and holds nothing afterwards; readers may
// share a shop with each other but not with a writer.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "datafiles/ShopLock.h"
#include "support/TempShop.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using test::TempShop;

// Three folders side by side: two shops and a folder they may share.
class ShopLockTest : public ::testing::Test {
protected:
    TempShop world_;
    const fs::path first_ = world_.Dir() / "first";
    const fs::path second_ = world_.Dir() / "second";
    const fs::path shared_ = world_.Dir() / "shared";

    void SetUp() override {
        for (const fs::path& folder : {first_, second_, shared_}) fs::create_directory(folder);
        for (const fs::path& shop : {first_, second_}) {
            for (const char* name : {"win_f1.pas", "win_f2.pas", "win_f3.pas", "win_f4.pas",
                                     "win_f5.pas", "win_f6.pas"}) {
                TempShop::WriteFile((shop / name).string(), "");
            }
        }
    }

    // Locks the shop in `folder` with `lock`, the working directory put back afterwards.
    bool AcquireIn(const fs::path& folder, ShopLock& lock,
                   ShopLock::Mode mode = ShopLock::Mode::Exclusive) {
        fs::current_path(folder);
        const bool held = lock.Acquire(mode);
        fs::current_path(world_.Dir());
        return held;
    }

    // Every entry of the world with its time of change (a link's own: none).
    std::vector<std::pair<fs::path, fs::file_time_type>> EntriesAndTimes() const {
        std::vector<std::pair<fs::path, fs::file_time_type>> entries;
        for (const auto& entry : fs::recursive_directory_iterator(world_.Dir())) {
            const bool link = entry.symlink_status().type() == fs::file_type::symlink;
            entries.emplace_back(entry.path(),
                                 link ? fs::file_time_type() : entry.last_write_time());
        }
        return entries;
    }

    // Whether a folder can be locked right now by someone else.
    static bool Free(const fs::path& folder) {
        const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool free = descriptor >= 0 && ::flock(descriptor, LOCK_EX | LOCK_NB) == 0;
        if (descriptor >= 0)
            ::close(descriptor);
        return free;
    }
};

TEST_F(ShopLockTest, TwoShopsThatShareAFolderByLinkCannotBothBeOpen) {
    struct Case {
        std::string What;
        std::function<void(const fs::path& shop)> Share;  // done to each shop
    };
    const std::vector<Case> cases = {
        {"the invoice database",
         [&](const fs::path& shop) {
             fs::remove(shop / "win_f6.pas");
             if (!fs::exists(shared_ / "invoices.pas"))
                 TempShop::WriteFile((shared_ / "invoices.pas").string(), "");
             fs::create_symlink(shared_ / "invoices.pas", shop / "win_f6.pas");
         }},
        {"the invoice number, in capitals and through a relative link",
         [&](const fs::path& shop) {
             fs::remove(shop / "win_f2.pas");
             if (!fs::exists(shared_ / "number.pas"))
                 TempShop::WriteFile((shared_ / "number.pas").string(), "1001\r\n");
             fs::create_symlink("../shared/number.pas", shop / "WIN_F2.PAS");
         }},
        {"the backups",
         [&](const fs::path& shop) { fs::create_directory_symlink(shared_, shop / "backups"); }},
    };
    for (const Case& c : cases) {
        SetUp();
        c.Share(first_);
        c.Share(second_);
        ShopLock first;
        ASSERT_TRUE(AcquireIn(first_, first)) << c.What;
        ShopLock second;
        EXPECT_FALSE(AcquireIn(second_, second)) << c.What;
        EXPECT_EQ(second.RefusedPath(), fs::canonical(shared_).string()) << c.What;
        // The refused copy holds nothing, whatever it had taken before the refusal.
        EXPECT_TRUE(Free(second_)) << c.What;
        first.Release();
        EXPECT_TRUE(AcquireIn(second_, second)) << c.What;
        EXPECT_FALSE(Free(second_)) << c.What;
        EXPECT_FALSE(Free(shared_)) << c.What;
        second.Release();
        fs::remove_all(first_);
        fs::remove_all(second_);
        fs::remove_all(shared_);
    }
}

// Two copies started at the same moment on two shops that share folders both ways (each
// links a file into the other): one of them always gets its shop, never neither.
TEST_F(ShopLockTest, OfTwoCopiesStartedAtOnceOnShopsSharingFoldersOneAlwaysRuns) {
    fs::remove(first_ / "win_f6.pas");
    fs::create_symlink(second_ / "win_f6.pas", first_ / "win_f6.pas");
    fs::remove(second_ / "win_f1.pas");
    fs::create_symlink(first_ / "win_f1.pas", second_ / "win_f1.pas");
    fs::create_directory_symlink(shared_, first_ / "backups");
    fs::create_directory_symlink(shared_, second_ / "backups");
    constexpr int Rounds = 40;
    int bothRan = 0, neitherRan = 0;
    for (int round = 0; round < Rounds; ++round) {
        int go[2], done[2], release[2];
        ASSERT_EQ(::pipe(go), 0);
        ASSERT_EQ(::pipe(done), 0);
        ASSERT_EQ(::pipe(release), 0);
        pid_t children[2];
        for (int i = 0; i < 2; ++i) {
            children[i] = ::fork();
            ASSERT_GE(children[i], 0);
            if (children[i] == 0) {
                char start;
                ssize_t got = ::read(go[0], &start, 1);
                ShopLock lock;
                fs::current_path(i == 0 ? first_ : second_);
                char held = got == 1 && lock.Acquire() ? 'y' : 'n';
                ssize_t ignored = ::write(done[1], &held, 1);
                (void)ignored;
                // Held until both have tried.
                got = ::read(release[0], &start, 1);
                ::_exit(0);
            }
        }
        const char starts[2] = {'s', 's'};
        ASSERT_EQ(::write(go[1], starts, 2), 2);
        int held = 0;
        for (int i = 0; i < 2; ++i) {
            char answer = 0;
            ASSERT_EQ(::read(done[0], &answer, 1), 1);
            held += answer == 'y';
        }
        ASSERT_EQ(::write(release[1], starts, 2), 2);
        for (pid_t child : children) ::waitpid(child, nullptr, 0);
        for (int end : {go[0], go[1], done[0], done[1], release[0], release[1]}) ::close(end);
        bothRan += held == 2;
        neitherRan += held == 0;
    }
    EXPECT_EQ(bothRan, 0);
    EXPECT_EQ(neitherRan, 0);
}

TEST_F(ShopLockTest, AShopInUseIsNamedAndShopsWithoutSharedFoldersAreEachTheirOwn) {
    ShopLock first;
    ASSERT_TRUE(AcquireIn(first_, first));
    ShopLock again;
    EXPECT_FALSE(AcquireIn(first_, again));
    EXPECT_EQ(again.RefusedPath(), fs::canonical(first_).string());
    ShopLock other;
    EXPECT_TRUE(AcquireIn(second_, other));
    EXPECT_TRUE(Free(shared_));
}

TEST_F(ShopLockTest, ReadersShareAShopButNeverWithAWriter) {
    fs::create_directory_symlink(shared_, first_ / "backups");
    ShopLock reader;
    ASSERT_TRUE(AcquireIn(first_, reader, ShopLock::Mode::Shared));
    ShopLock otherReader;
    EXPECT_TRUE(AcquireIn(first_, otherReader, ShopLock::Mode::Shared));
    ShopLock writer;
    EXPECT_FALSE(AcquireIn(first_, writer));
    reader.Release();
    otherReader.Release();
    ASSERT_TRUE(AcquireIn(first_, writer));
    ShopLock lateReader;
    EXPECT_FALSE(AcquireIn(first_, lateReader, ShopLock::Mode::Shared));
    EXPECT_FALSE(lateReader.RefusedPath().empty());
}

// Shops that share what no folder of theirs shows: one's real backups folder, which the other's
// "backups" links to, or a data file by a hard link (under any of its names, even where one
// shop's name is a link to it). The second is refused, naming what is shared, and the lock
// makes no file anywhere.
TEST_F(ShopLockTest, TwoShopsSharingABackupsFolderOrAHardLinkedFileCannotBothBeOpen) {
    struct Case {
        std::string What;
        std::function<void()> Share;
        fs::path Refused;
    };
    const std::vector<Case> cases = {
        {"the first shop's real backups folder",
         [&] {
             fs::create_directory(first_ / "backups");
             fs::create_directory_symlink(first_ / "backups", second_ / "backups");
         },
         first_ / "backups"},
        {"the invoice database by a hard link",
         [&] {
             fs::remove(second_ / "win_f6.pas");
             fs::create_hard_link(first_ / "win_f6.pas", second_ / "win_f6.pas");
         },
         second_ / "win_f6.pas"},
        {"the products by a hard link in capitals",
         [&] {
             fs::remove(second_ / "win_f3.pas");
             fs::create_hard_link(first_ / "win_f3.pas", second_ / "WIN_F3.PAS");
         },
         second_ / "WIN_F3.PAS"},
        {"the customers by a hard link that the first shop reaches through a link",
         [&] {
             fs::rename(first_ / "win_f1.pas", shared_ / "customers.pas");
             fs::create_symlink(shared_ / "customers.pas", first_ / "win_f1.pas");
             fs::remove(second_ / "win_f1.pas");
             fs::create_hard_link(shared_ / "customers.pas", second_ / "win_f1.pas");
         },
         second_ / "win_f1.pas"},
    };
    for (const Case& c : cases) {
        for (const fs::path& folder : {first_, second_, shared_}) fs::remove_all(folder);
        SetUp();
        c.Share();
        const auto before = EntriesAndTimes();
        ShopLock first;
        ASSERT_TRUE(AcquireIn(first_, first)) << c.What;
        ShopLock second;
        EXPECT_FALSE(AcquireIn(second_, second)) << c.What;
        EXPECT_EQ(second.RefusedPath(), fs::canonical(c.Refused).string()) << c.What;
        EXPECT_TRUE(Free(second_)) << c.What;
        first.Release();
        EXPECT_TRUE(AcquireIn(second_, second)) << c.What;
        ShopLock again;
        EXPECT_FALSE(AcquireIn(first_, again)) << c.What;
        second.Release();
        EXPECT_EQ(EntriesAndTimes(), before) << c.What << ": the lock made or changed an entry";
    }
}

// A window refused by readers can tell them from a writer without waiting; a pipe under a
// data file's name is neither opened for long nor waited on.
TEST_F(ShopLockTest, AWriterRefusedByReadersKnowsThemFromAWriter) {
    fs::remove(first_ / "win_f2.pas");
    ASSERT_EQ(::mkfifo((first_ / "win_f2.pas").c_str(), 0600), 0);
    ShopLock reader;
    ASSERT_TRUE(AcquireIn(first_, reader, ShopLock::Mode::Shared));
    ShopLock window;
    EXPECT_FALSE(AcquireIn(first_, window));
    EXPECT_TRUE(window.RefusedByReaders());
    reader.Release();
    ASSERT_TRUE(AcquireIn(first_, window));
    ShopLock otherWindow;
    EXPECT_FALSE(AcquireIn(first_, otherWindow));
    EXPECT_FALSE(otherWindow.RefusedByReaders());
    ShopLock lateReader;
    EXPECT_FALSE(AcquireIn(first_, lateReader, ShopLock::Mode::Shared));
    EXPECT_FALSE(lateReader.RefusedByReaders());
}

}  // namespace
}  // namespace tw
