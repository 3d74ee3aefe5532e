// A books mode's FILE is never anything of the shop, however it is named (a link, a hard link,
// a ".." path, a path from the folder the program was started in, a letter case), and never a
// device or a pipe: every mode that writes a file ends with exit code 2 and one line naming the
// file, and nothing on the disk changes. Names that only look like the shop's are written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "books/BooksModes.h"
#include "books/CommandLine.h"
#include "books/ModeHost.h"
#include "books/OutputRefusal.h"
#include "support/TempShop.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using test::TempShop;

// Everything under `root` as the disk has it: each entry's kind, mode, inode, link count and
// device number, a link's target and a file's bytes.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        struct stat info {};
        if (::lstat(entry.path().c_str(), &info) != 0)
            continue;
        std::string what = std::to_string(info.st_mode) + " " + std::to_string(info.st_ino) + " " +
                           std::to_string(info.st_nlink) + " " + std::to_string(info.st_rdev);
        if (S_ISLNK(info.st_mode))
            what += " -> " + fs::read_symlink(entry.path()).string();
        else if (S_ISREG(info.st_mode))
            what += " " + TempShop::ReadFile(entry.path().string());
        entries[fs::relative(entry.path(), root).string()] = what;
    }
    return entries;
}

void Write(const fs::path& path, std::string_view bytes) {
    TempShop::WriteFile(path.string(), bytes);
}

// Two shops beside the folder the program is started in ("start"): "shop", whose archive/
// holds a kept copy, whose backups link leads to "kept-backups", whose tax-rate file is a link
// into "settings", with every file of a shop and the new-shop marker; and "bare", with neither
// archive/ nor backups. "start" holds links into "shop" of each kind.
void MakeShops(const fs::path& base) {
    const fs::path shop = base / "shop";
    fs::create_directories(shop / "archive");
    fs::create_directories(base / "kept-backups");
    fs::create_directories(base / "settings");
    fs::create_directories(base / "bare");
    fs::create_directories(base / "start");
    fs::create_directories(base / "elsewhere");
    for (const char* name :
         {"win_f1.pas", "win_f2.pas", "win_f3.pas", "win_f4.pas", "win_f6.pas", "spare.pas",
          "mylogo.bmp", ".tallywick-new-shop", "receivables-journal.pas", "payment-terms.pas"})
        Write(shop / name, std::string("the shop's ") + name + "\r\n");
    Write(shop / "win_f1.pas", "A100\r\nHarbor Hardware\r\n\r\n\r\n\r\n");
    Write(shop / "win_f2.pas", "1002\r\n");
    Write(shop / "win_f6.pas", "*1001\r\nA100\r\n\r\n\r\n\r\n");
    Write(base / "settings" / "rate.pas", "0.0825\r\n");
    fs::create_symlink("../settings/rate.pas", shop / "win_f5.pas");
    Write(shop / "archive" / "1001.pdf", "%PDF-1.4 the kept copy of 1001\n");
    Write(base / "kept-backups" / "win_f1.pas.20260314-093012.000001", "an older customer file");
    fs::create_directory_symlink("../kept-backups", shop / "backups");
    for (const char* name : {"win_f1.pas", "win_f2.pas", "win_f6.pas"})
        Write(base / "bare" / name, "");

    const fs::path start = base / "start";
    fs::create_symlink("../shop/win_f6.pas", start / "database-link");
    fs::create_hard_link(shop / "win_f6.pas", start / "database-hard-link");
    fs::create_directory_symlink("../shop", start / "shop-link");
    fs::create_symlink("../shop/archive/1002.pdf", start / "link-to-no-kept-copy-yet");
    fs::create_hard_link(shop / "archive" / "1001.pdf", start / "kept-copy-hard-link");
    fs::create_hard_link(base / "kept-backups" / "win_f1.pas.20260314-093012.000001",
                         start / "backup-hard-link");
    fs::create_directory(start / "a-folder");
    ASSERT_EQ(::mkfifo((start / "a-pipe").c_str(), 0600), 0);
}

struct RefusedCase {
    const char* Shop;    // the FOLDER, from "start"
    const char* File;    // the FILE, from "start" (or from the root)
    const char* Reason;  // after "cannot write FILE: "
};

// FILE shown as the mode names it: from the root.
std::string Shown(const fs::path& start, const std::string& file) {
    return file.starts_with('/') ? file : (start / file).string();
}

// Each mode that writes a FILE, by its word.
std::vector<std::pair<std::string, CommandLine>> ModesWriting(const std::string& shop,
                                                              const std::string& file) {
    return {{"--export-csv", ParseCommandLine({"--export-csv", shop, file})},
            {"--reprint", ParseCommandLine({"--reprint", shop, "1001", file})},
            {"--aging", ParseCommandLine({"--aging", shop, file})},
            {"--export-payments", ParseCommandLine({"--export-payments", shop, file})}};
}

TEST(OutputRefusal, EveryModeRefusesEachNameOfTheShopAndEachNodeThatIsNotAFileAndChangesNothing) {
    TempShop temp;
    const fs::path base = fs::canonical(temp.Dir());
    MakeShops(base);
    const fs::path start = base / "start";
    // As root, a device of the test's own, so that no fault could ever replace the system's;
    // otherwise /dev/null, which only root could replace.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::mknod((start / "a-device").c_str(), S_IFCHR | 0600, makedev(1, 3)), 0);
    }
    const std::string device = root ? (start / "a-device").string() : "/dev/null";
    struct stat deviceBefore {};
    ASSERT_EQ(::stat(device.c_str(), &deviceBefore), 0) << device;

    const RefusedCase cases[] = {
        {"../shop", "../shop/win_f6.pas", "it is the shop's win_f6.pas"},
        {"../shop", "../shop/win_f2.pas", "it is the shop's win_f2.pas"},
        {"../shop", "../shop/win_f1.pas", "it is the shop's win_f1.pas"},
        {"../shop", "../shop/win_f3.pas", "it is the shop's win_f3.pas"},
        {"../shop", "../shop/win_f4.pas", "it is the shop's win_f4.pas"},
        {"../shop", "../shop/spare.pas", "it is the shop's spare.pas"},
        {"../shop", "../shop/mylogo.bmp", "it is the shop's mylogo.bmp"},
        {"../shop", "../shop/.tallywick-new-shop", "it is the shop's .tallywick-new-shop"},
        {"../shop", "../shop/receivables-journal.pas", "it is the shop's receivables-journal.pas"},
        {"../shop", "../shop/payment-terms.pas", "it is the shop's payment-terms.pas"},
        {"../shop", "../shop/WIN_F6.PAS", "it is the shop's win_f6.pas"},
        {"../shop", "../shop/win_f5.pas", "it is the shop's win_f5.pas"},
        {"../shop", "../settings/rate.pas", "it is the shop's win_f5.pas"},
        {"../shop", "database-link", "it is the shop's win_f6.pas"},
        {"../shop", "database-hard-link", "it is the shop's win_f6.pas"},
        {"../shop", "shop-link/win_f2.pas", "it is the shop's win_f2.pas"},
        {"../shop", "../shop/archive/../win_f3.pas", "it is the shop's win_f3.pas"},
        {"../shop", "../elsewhere/../shop/win_f1.pas", "it is the shop's win_f1.pas"},
        {"shop-link", "../shop/win_f6.pas", "it is the shop's win_f6.pas"},
        {"../shop", "../shop", "it is the shop folder"},
        {"../shop", "shop-link", "it is the shop folder"},
        {"../shop", "../shop/.", "it is the shop folder"},
        {"../shop", "../shop/archive", "it is the shop's archive folder"},
        {"../shop", "../shop/archive/1001.pdf", "it is in the shop's archive folder"},
        {"../shop", "../shop/archive/1002.pdf", "it is in the shop's archive folder"},
        {"../shop", "link-to-no-kept-copy-yet", "it is in the shop's archive folder"},
        {"../shop", "kept-copy-hard-link", "it is in the shop's archive folder"},
        {"../shop", "../shop/backups", "it is the shop's backups folder"},
        {"../shop", "../kept-backups", "it is the shop's backups folder"},
        {"../shop", "../shop/backups/win_f1.pas.20260314-093012.000001",
         "it is in the shop's backups folder"},
        {"../shop", "../kept-backups/win_f1.pas.20260314-093012.000001",
         "it is in the shop's backups folder"},
        {"../shop", "../kept-backups/books.csv", "it is in the shop's backups folder"},
        {"../shop", "backup-hard-link", "it is in the shop's backups folder"},
        {"../bare", "../bare/backups", "it is the shop's backups folder"},
        {"../bare", "../bare/archive", "it is the shop's archive folder"},
        {"../bare", "../bare/spare.pas", "it is the shop's spare.pas"},
        {"../shop", "a-pipe", "Not a regular file"},
        {"../shop", device.c_str(), "Not a regular file"},
        {"../shop", "a-folder", "Is a directory"},
    };
    const auto before = Snapshot(base);
    for (const RefusedCase& c : cases) {
        for (const auto& [mode, line] : ModesWriting(c.Shop, c.File)) {
            fs::current_path(start);
            std::ostringstream out, err;
            ModeHost host(err);
            const int code = RunBooksMode(line, host, out, err);
            EXPECT_EQ(code, ExitFailed) << mode << " " << c.File;
            EXPECT_EQ(err.str(),
                      "tallywick: cannot write " + Shown(start, c.File) + ": " + c.Reason + "\n")
                << mode << " " << c.File;
            EXPECT_EQ(out.str(), "") << mode << " " << c.File;
        }
    }
    fs::current_path(start);
    EXPECT_EQ(Snapshot(base), before);
    struct stat deviceAfter {};
    ASSERT_EQ(::stat(device.c_str(), &deviceAfter), 0) << device;
    EXPECT_EQ(std::make_tuple(deviceAfter.st_ino, deviceAfter.st_mode, deviceAfter.st_rdev),
              std::make_tuple(deviceBefore.st_ino, deviceBefore.st_mode, deviceBefore.st_rdev));
}

// Only the shop's own names are kept from a mode: a file beside them, a name that begins like
// one, a file of the same name elsewhere, a link to a file outside, "-".
TEST(OutputRefusal, NamesThatOnlyLookLikeTheShopsAreWritten) {
    TempShop temp;
    const fs::path base = fs::canonical(temp.Dir());
    MakeShops(base);
    Write(base / "elsewhere" / "win_f6.pas", "another shop's database");
    fs::create_symlink("../elsewhere/win_f6.pas", base / "start" / "link-elsewhere");
    fs::current_path(base / "shop");
    for (const std::string& file : std::vector<std::string>{
             "-", (base / "shop" / "books.csv").string(),
             (base / "shop" / "win_f6.pas.csv").string(), (base / "shop" / "archive.pdf").string(),
             (base / "shop" / "backups.old").string(), (base / "elsewhere" / "win_f6.pas").string(),
             (base / "start" / "link-elsewhere").string(),
             (base / "elsewhere" / "new" / "1001.pdf").string()}) {
        EXPECT_EQ(OutputRefusal(file), "") << file;
        std::ostringstream err;
        EXPECT_TRUE(MayWriteOutput(file, err)) << file;
        EXPECT_EQ(err.str(), "") << file;
    }

    // The export itself goes on to write one of them.
    fs::current_path(base / "start");
    std::ostringstream out, err;
    ModeHost host(err);
    EXPECT_EQ(RunBooksMode(ParseCommandLine({"--export-csv", "../shop", "../shop/books.csv"}), host,
                           out, err),
              ExitDone)
        << err.str();
    EXPECT_TRUE(TempShop::ReadFile((base / "shop" / "books.csv").string()).find("invoice,") !=
                std::string::npos);
}

}  // namespace
}  // namespace tw
