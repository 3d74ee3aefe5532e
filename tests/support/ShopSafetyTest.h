// What the data-file safety tests share: a small shop of six files written by the test, the
// snapshot of a folder, the backups of a file, and a second folder outside the shop.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/ShopTest.h"

namespace tw::test {

namespace fs = std::filesystem;

inline const std::string Customers =
    "A1\r\nAcme\r\n12\r\n1 Main St\r\nSpringfield\r\n"
    "B2\r\nBolt & Co\r\n\r\n9 Side Rd\r\nShelbyville\r\n";
inline const std::string CustomersWithoutA1 = "B2\r\nBolt & Co\r\n\r\n9 Side Rd\r\nShelbyville\r\n";
inline const std::string Products =
    "NUT\r\nHex nut\r\n0.10\r\nNO\r\nBOLT\r\nBolt\r\n0.20\r\nYES\r\n";
inline const std::string Database = "*40\r\nB2\r\n03/04/94\r\n\r\n\r\n";

class ShopSafetyTest : public ShopTest {
protected:
    void WriteShop() {
        Write("win_f1.pas", Customers);
        Write("win_f2.pas", "41\r\n");
        Write("win_f3.pas", Products);
        Write("win_f4.pas", "");
        Write("win_f5.pas", "0.0825\r\n");
        Write("win_f6.pas", Database);
    }

    // Every entry under the folder `dir`, its bytes (a link: where it points).
    static std::map<std::string, std::string> Snapshot(const fs::path& dir = ".") {
        std::map<std::string, std::string> entries;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            const std::string name = entry.path().lexically_relative(dir).string();
            if (entry.is_symlink())
                entries[name] = "-> " + fs::read_symlink(entry.path()).string();
            else if (entry.is_directory())
                entries[name] = "<directory>";
            else
                entries[name] = Read(entry.path().string());
        }
        return entries;
    }

    static std::vector<std::string> Backups(const std::string& dataName) {
        std::vector<std::string> names;
        if (!fs::exists("backups"))
            return names;
        for (const auto& entry : fs::directory_iterator("backups")) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(dataName + ".", 0) == 0)
                names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    static ino_t Inode(const std::string& path) {
        struct stat info {};
        EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
        return info.st_ino;
    }

    // A case that needs a folder on another file system takes /dev/shm; without one it fails.
    static void RequireShmOnAFileSystemOfItsOwn() {
        struct stat shm {
        }, here{};
        ASSERT_EQ(::stat("/dev/shm", &shm), 0) << "this test needs /dev/shm";
        ASSERT_EQ(::stat(".", &here), 0);
        ASSERT_NE(shm.st_dev, here.st_dev)
            << "this test needs /dev/shm on a file system of its own";
    }

    // One backup of the customer file, a copy (no link could be made) of its old bytes, with
    // the mode 0640 the file had.
    static void ExpectOneCopiedBackupOfTheCustomers() {
        const std::vector<std::string> backups = Backups("win_f1.pas");
        ASSERT_EQ(backups.size(), 1u);
        EXPECT_EQ(Read("backups/" + backups[0]), Customers);
        EXPECT_EQ(fs::status("backups/" + backups[0]).permissions() & fs::perms::mask,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    }
};

// A second folder outside the shop, removed with the test.
class OtherFolder {
public:
    explicit OtherFolder(const std::string& under = fs::temp_directory_path().string()) {
        std::string pattern = under + "/tallywick-other-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr)
            path_ = pattern;
        else
            ADD_FAILURE() << "could not make a folder under " << under;
    }
    ~OtherFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// The shop and its files belong to the user the children become.
inline void HandShopToUnprivilegedUser() {
    if (geteuid() != 0)
        return;
    ASSERT_EQ(::chown(".", 65534, 65534), 0);
    for (const auto& entry : fs::recursive_directory_iterator("."))
        ASSERT_EQ(::lchown(entry.path().c_str(), 65534, 65534), 0);
}

}  // namespace tw::test
