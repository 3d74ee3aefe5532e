// What keeps the shop's files whole against everyday accidents: a scratch name that stands for
// a link or a folder, data files that are links, files the user may not write, the mode and
// owner of a rewritten file, the backups kept before records are removed, appends to a file
// edited by hand or on a full disk, and the sync of a posted invoice.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "datafiles/Backup.h"
#include "datafiles/CustomerFile.h"
#include "datafiles/InvoiceDatabase.h"
#include "datafiles/ProductFile.h"
#include "datafiles/SettingsFiles.h"
#include "support/SampleInvoice.h"
#include "support/ShopTest.h"

namespace {

// The files that were synced, by the path their descriptor had.
std::vector<std::string> syncedPaths;

// The name of a file whose close is to report EIO (after closing it, as the system does).
std::string failingClose;

std::string PathOf(int descriptor) {
    char link[64];
    char path[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
    ssize_t n = ::readlink(link, path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

}  // namespace

// This program's own close: it fails the close of the file named by `failingClose`.
extern "C" int close(int descriptor) {
    const bool fail = !failingClose.empty() && PathOf(descriptor).ends_with("/" + failingClose);
    const int closed = static_cast<int>(::syscall(SYS_close, descriptor));
    if (fail && closed == 0) {
        errno = EIO;
        return -1;
    }
    return closed;
}

// This program's own fsync: it notes which file was synced and passes the call on.
extern "C" int fsync(int descriptor) {
    char link[64];
    char path[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
    ssize_t n = ::readlink(link, path, sizeof path - 1);
    if (n > 0)
        syncedPaths.emplace_back(path, static_cast<std::size_t>(n));
    return static_cast<int>(::syscall(SYS_fsync, descriptor));
}

namespace tw {
namespace {

namespace fs = std::filesystem;
using fake::Message;
using test::BecomeUnprivileged;
using test::ChildOutcome;
using test::EndCode;
using test::FileSizeLimit;
using test::RunInChild;
using test::StopLine;

const std::string Customers =
    "A1\r\nAcme\r\n12\r\n1 Main St\r\nSpringfield\r\n"
    "B2\r\nBolt & Co\r\n\r\n9 Side Rd\r\nShelbyville\r\n";
const std::string CustomersWithoutA1 = "B2\r\nBolt & Co\r\n\r\n9 Side Rd\r\nShelbyville\r\n";
const std::string Products = "NUT\r\nHex nut\r\n0.10\r\nNO\r\nBOLT\r\nBolt\r\n0.20\r\nYES\r\n";
const std::string Database = "*40\r\nB2\r\n03/04/94\r\n\r\n\r\n";

class ShopSafetyTest : public test::ShopTest {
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

// --- the scratch file ---------------------------------------------------------------------

TEST_F(ShopSafetyTest, AScratchNameStandingForALinkIsRemovedNeverWrittenThrough) {
    OtherFolder other;
    const std::string outside = (other.Path() / "precious.txt").string();
    struct Case {
        std::string Name;
        std::function<void()> MakeScratch;
        std::function<void()> Operation;
        std::string ChangedFile;
        std::string NewContents;
    };
    const std::vector<Case> cases = {
        {"a link to the file being rewritten",
         [] { fs::create_symlink("win_f1.pas", "spare.pas"); }, [&] { RemoveCustomer(host, "A1"); },
         "win_f1.pas", CustomersWithoutA1},
        {"a link to a file elsewhere", [&] { fs::create_symlink(outside, "spare.pas"); },
         [&] { WriteTaxRateText(host, "0.07"); }, "win_f5.pas", "0.07\r\n"},
        {"a hard link to another data file",
         [] { fs::create_hard_link("win_f3.pas", "spare.pas"); },
         [&] { AdvanceInvoiceNumber(host); }, "win_f2.pas", "42\r\n"},
        {"a link to nowhere", [] { fs::create_symlink("nowhere", "spare.pas"); },
         [&] { AdvanceInvoiceNumber(host); }, "win_f2.pas", "42\r\n"},
        {"a left-over copy", [] { Write("spare.pas", "left over\r\n"); },
         [&] { RemoveProduct(host, "NUT"); }, "win_f3.pas", "BOLT\r\nBolt\r\n0.20\r\nYES\r\n"},
    };
    for (const Case& c : cases) {
        fs::remove_all("backups");
        WriteShop();
        Write(outside, "not the shop's\r\n");
        c.MakeScratch();
        std::map<std::string, std::string> expected = Snapshot();
        expected.erase("spare.pas");
        expected[c.ChangedFile] = c.NewContents;
        c.Operation();
        fs::remove_all("backups");
        EXPECT_EQ(Snapshot(), expected) << c.Name;
        EXPECT_FALSE(fs::is_symlink(c.ChangedFile)) << c.Name;
        EXPECT_EQ(Read(outside), "not the shop's\r\n") << c.Name;
        fs::remove("spare.pas");
    }
}

// --- data files that are links --------------------------------------------------------------

TEST_F(ShopSafetyTest, ADataFileThatIsALinkIsRewrittenAsItsTarget) {
    OtherFolder other;
    const fs::path target = other.Path() / "customers.txt";
    struct Case {
        std::string Name;
        std::string DataFile;
        std::string Old;
        std::function<void()> Operation;
        std::string New;
    };
    const std::vector<Case> cases = {
        {"removal", "win_f1.pas", Customers, [&] { RemoveCustomer(host, "A1"); },
         CustomersWithoutA1},
        {"advancing the number", "win_f2.pas", "41\r\n", [&] { AdvanceInvoiceNumber(host); },
         "42\r\n"},
        {"storing the tax rate", "win_f5.pas", "0.0825\r\n",
         [&] { WriteTaxRateText(host, "0.07"); }, "0.07\r\n"},
        {"clearing the database", "win_f6.pas", Database, [&] { ClearInvoiceDatabase(host); }, ""},
    };
    for (const Case& c : cases) {
        WriteShop();
        fs::remove(c.DataFile);
        Write(target.string(), c.Old);
        ::chmod(target.c_str(), 0640);
        fs::create_symlink(target, c.DataFile);
        // That folder's own scratch file is not this shop's to touch.
        Write((other.Path() / "spare.pas").string(), "another shop's\r\n");
        c.Operation();
        EXPECT_TRUE(fs::is_symlink(c.DataFile)) << c.Name;
        EXPECT_EQ(fs::read_symlink(c.DataFile), target) << c.Name;
        EXPECT_EQ(Read(target.string()), c.New) << c.Name;
        EXPECT_EQ(fs::status(target).permissions() & fs::perms::mask,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
            << c.Name;
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(other.Path()))
            left.push_back(entry.path().filename().string());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string>{"customers.txt", "spare.pas"})) << c.Name;
        EXPECT_EQ(Read((other.Path() / "spare.pas").string()), "another shop's\r\n") << c.Name;
        EXPECT_FALSE(Exists("spare.pas")) << c.Name;
        fs::remove(c.DataFile);
    }
}

TEST_F(ShopSafetyTest, ALinkToNothingIsNotRewrittenAndStopsWithError2) {
    WriteShop();
    fs::remove("win_f5.pas");
    fs::create_symlink("gone.txt", "win_f5.pas");
    const auto before = Snapshot();
    host.Answer(Message("Runtime error 2 at 0005:0060.").Ok());
    EXPECT_EQ(EndCode([&] { WriteTaxRateText(host, "0.07"); }), 2);
    EXPECT_EQ(Snapshot(), before);
}

// --- protection, mode and owner ---------------------------------------------------------------

// The shop and its files belong to the user the children become.
void HandShopToUnprivilegedUser() {
    if (geteuid() != 0)
        return;
    ASSERT_EQ(::chown(".", 65534, 65534), 0);
    for (const auto& entry : fs::recursive_directory_iterator("."))
        ASSERT_EQ(::lchown(entry.path().c_str(), 65534, 65534), 0);
}

TEST_F(ShopSafetyTest, AFileTheUserMayNotWriteIsNotRewrittenAndStopsWithError5) {
    struct Case {
        std::string File;
        std::function<void(Host&)> Operation;
    };
    const std::vector<Case> cases = {
        {"win_f1.pas", [](Host& h) { RemoveCustomer(h, "A1"); }},
        {"win_f1.pas",
         [](Host& h) {
             ReplaceCustomer(h, {"A1", "New", "", "", ""});
         }},
        {"win_f3.pas", [](Host& h) { RemoveProduct(h, "NUT"); }},
        {"win_f2.pas", [](Host& h) { AdvanceInvoiceNumber(h); }},
        {"win_f5.pas", [](Host& h) { WriteTaxRateText(h, "0.07"); }},
        {"win_f6.pas", [](Host& h) { ClearInvoiceDatabase(h); }},
    };
    const std::string stop = "Runtime error 5 at 0005:0060.";
    for (const Case& c : cases) {
        WriteShop();
        HandShopToUnprivilegedUser();
        ASSERT_EQ(::chmod(c.File.c_str(), 0444), 0);
        const auto before = Snapshot();
        ChildOutcome outcome = RunInChild(BecomeUnprivileged, c.Operation, stop);
        EXPECT_EQ(outcome.ExitCode, 5) << c.File << "\n" << outcome.Log;
        EXPECT_EQ(outcome.Log, StopLine(stop) + "\nend-program 5\n") << c.File;
        EXPECT_EQ(Snapshot(), before) << c.File;
        ASSERT_EQ(::chmod(c.File.c_str(), 0644), 0);
    }
}

TEST_F(ShopSafetyTest, ARewriteKeepsTheModeAndTheOwnerAndRootMayRewriteAReadOnlyFile) {
    const uid_t owner = geteuid() == 0 ? 65534 : geteuid();
    const gid_t group = geteuid() == 0 ? 65534 : getegid();
    const std::vector<std::pair<mode_t, std::function<void()>>> cases = {
        {0604, [&] { RemoveCustomer(host, "A1"); }},
        {0640, [&] { AdvanceInvoiceNumber(host); }},
        {0600, [&] { WriteTaxRateText(host, "0.07"); }},
        {0660, [&] { ClearInvoiceDatabase(host); }},
    };
    const char* const files[] = {"win_f1.pas", "win_f2.pas", "win_f5.pas", "win_f6.pas"};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        WriteShop();
        ASSERT_EQ(::chown(files[i], owner, group), 0);
        ASSERT_EQ(::chmod(files[i], cases[i].first), 0);
        cases[i].second();
        struct stat info {};
        ASSERT_EQ(::stat(files[i], &info), 0);
        EXPECT_EQ(info.st_mode & 07777, cases[i].first) << files[i];
        EXPECT_EQ(info.st_uid, owner) << files[i];
        EXPECT_EQ(info.st_gid, group) << files[i];
    }
    // Root may write any file, so a replace goes through as an append would.
    if (geteuid() == 0) {
        WriteShop();
        ASSERT_EQ(::chmod("win_f1.pas", 0444), 0);
        RemoveCustomer(host, "A1");
        EXPECT_EQ(Read("win_f1.pas"), CustomersWithoutA1);
        EXPECT_EQ(fs::status("win_f1.pas").permissions() & fs::perms::mask,
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
}

// --- backups ------------------------------------------------------------------------------

TEST_F(ShopSafetyTest, RecordsRemovedOrReplacedAreKeptInABackupFirst) {
    struct Case {
        std::string Name;
        std::string File;
        std::function<void()> Operation;
        bool BackedUp;
    };
    const std::vector<Case> cases = {
        {"customer removed", "win_f1.pas", [&] { RemoveCustomer(host, "A1"); }, true},
        {"customer replaced", "win_f1.pas",
         [&] {
             ReplaceCustomer(host, {"B2", "Bolt Ltd", "", "", ""});
         },
         true},
        {"product removed", "win_f3.pas", [&] { RemoveProduct(host, "BOLT"); }, true},
        {"product replaced", "win_f3.pas",
         [&] {
             ReplaceProduct(host, {"NUT", "Nut", "0.11", "NO"});
         },
         true},
        {"invoices deleted", "win_f6.pas", [&] { ClearInvoiceDatabase(host); }, true},
        // Nothing is removed, so nothing needs keeping.
        {"removal of a customer who is not there", "win_f1.pas",
         [&] { RemoveCustomer(host, "Z9"); }, false},
        {"advancing the number", "win_f2.pas", [&] { AdvanceInvoiceNumber(host); }, false},
    };
    for (const Case& c : cases) {
        fs::remove_all("backups");
        WriteShop();
        const std::string old = Read(c.File);
        const ino_t oldInode = Inode(c.File);
        c.Operation();
        const std::vector<std::string> backups = Backups(c.File);
        if (!c.BackedUp) {
            EXPECT_TRUE(backups.empty()) << c.Name;
            continue;
        }
        ASSERT_EQ(backups.size(), 1u) << c.Name;
        // "<file>.YYYYMMDD-HHMMSS.000001", the old file itself by a hard link.
        EXPECT_EQ(backups[0].size(), c.File.size() + 23) << backups[0];
        EXPECT_TRUE(backups[0].ends_with(".000001")) << backups[0];
        const std::string backup = "backups/" + backups[0];
        EXPECT_EQ(Read(backup), old) << c.Name;
        EXPECT_EQ(Inode(backup), oldInode) << c.Name;
        EXPECT_NE(Inode(c.File), oldInode) << c.Name;
        EXPECT_NE(Read(c.File), old) << c.Name;
    }
}

TEST_F(ShopSafetyTest, DeletingInvoicesNeverEmptiesTheOldFileInPlace) {
    WriteShop();
    fs::create_hard_link("win_f6.pas", "kept-by-hand.pas");
    ClearInvoiceDatabase(host);
    EXPECT_EQ(Read("win_f6.pas"), "");
    EXPECT_EQ(Read("kept-by-hand.pas"), Database);
    // An empty database has nothing to keep.
    fs::remove_all("backups");
    ClearInvoiceDatabase(host);
    EXPECT_TRUE(Backups("win_f6.pas").empty());
}

TEST_F(ShopSafetyTest, TheNewestTwentyBackupsOfEachFileAreKept) {
    WriteShop();
    fs::create_directory("backups");
    for (int i = 10; i < 35; ++i) {
        Write("backups/win_f1.pas.20200101-0000" + std::to_string(i), "old " + std::to_string(i));
    }
    Write("backups/win_f1.pas.20200101-000010-2", "second in its second");
    Write("backups/win_f3.pas.20200101-000000", "another file's");
    Write("backups/notes.txt", "the user's own");
    RemoveCustomer(host, "A1");
    const std::vector<std::string> kept = Backups("win_f1.pas");
    ASSERT_EQ(kept.size(), 20u);
    EXPECT_EQ(kept.front(), "win_f1.pas.20200101-000016");
    EXPECT_EQ(Read("backups/" + kept.back()), Customers);
    EXPECT_EQ(Backups("win_f3.pas").size(), 1u);
    EXPECT_TRUE(Exists("backups/notes.txt"));

    // Two backups within one second get names of their own, in order.
    RemoveCustomer(host, "B2");
    const std::vector<std::string> again = Backups("win_f1.pas");
    ASSERT_EQ(again.size(), 20u);
    EXPECT_EQ(Read("backups/" + again.back()), CustomersWithoutA1);
}

TEST_F(ShopSafetyTest, ABackupIsCopiedWhereNoHardLinkCanBeMade) {
    // A file on another file system cannot be linked into the shop's folder.
    ASSERT_NO_FATAL_FAILURE(RequireShmOnAFileSystemOfItsOwn());
    OtherFolder other("/dev/shm");
    const fs::path target = other.Path() / "customers.txt";
    WriteShop();
    fs::remove("win_f1.pas");
    Write(target.string(), Customers);
    ::chmod(target.c_str(), 0640);
    fs::create_symlink(target, "win_f1.pas");
    RemoveCustomer(host, "A1");
    EXPECT_EQ(Read(target.string()), CustomersWithoutA1);
    ExpectOneCopiedBackupOfTheCustomers();
}

TEST_F(ShopSafetyTest, ABackupFolderThatIsNoFolderStopsWithError3BeforeAnythingChanges) {
    OtherFolder other;
    const std::string file = (other.Path() / "a-file").string();
    struct Case {
        std::string Name;
        std::function<void()> MakeBackups;
    };
    const std::vector<Case> cases = {
        {"a file", [] { Write("backups", "a file where the folder should be"); }},
        {"a link to a file", [&] { fs::create_symlink(file, "backups"); }},
        {"a link to nothing", [&] { fs::create_symlink(other.Path() / "gone", "backups"); }},
    };
    for (const Case& c : cases) {
        WriteShop();
        Write(file, "not a folder");
        c.MakeBackups();
        const auto before = Snapshot();
        host.Answer(Message("Runtime error 3 at 0006:0010.").Ok());
        EXPECT_EQ(EndCode([&] { RemoveCustomer(host, "A1"); }), 3) << c.Name;
        EXPECT_EQ(Snapshot(), before) << c.Name;
        EXPECT_EQ(Read(file), "not a folder") << c.Name;
        fs::remove("backups");
    }
}

TEST_F(ShopSafetyTest, BackupsThatIsALinkToAFolderOnAnotherDiskGetsCopies) {
    ASSERT_NO_FATAL_FAILURE(RequireShmOnAFileSystemOfItsOwn());
    OtherFolder other("/dev/shm");
    WriteShop();
    ::chmod("win_f1.pas", 0640);
    fs::create_directory_symlink(other.Path(), "backups");
    RemoveCustomer(host, "A1");
    EXPECT_EQ(Read("win_f1.pas"), CustomersWithoutA1);
    ExpectOneCopiedBackupOfTheCustomers();
}

TEST_F(ShopSafetyTest, BackupsThatIsALinkToAFolderTheUserMayNotWriteStopsWithError5) {
    OtherFolder other;
    WriteShop();
    fs::create_directory_symlink(other.Path(), "backups");
    HandShopToUnprivilegedUser();
    ASSERT_EQ(::chmod(other.Path().c_str(), 0555), 0);
    const auto before = Snapshot();
    const std::string stop = "Runtime error 5 at 0006:0010.";
    ChildOutcome outcome = RunInChild(
        BecomeUnprivileged, [](Host& h) { RemoveCustomer(h, "A1"); }, stop);
    EXPECT_EQ(outcome.ExitCode, 5) << outcome.Log;
    EXPECT_EQ(outcome.Log, StopLine(stop) + "\nend-program 5\n");
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(fs::is_empty(other.Path()));
}

TEST_F(ShopSafetyTest, BackupsThatIsALinkToAFolderKeepsTheBackupsThere) {
    OtherFolder other;
    WriteShop();
    fs::create_directory_symlink(other.Path(), "backups");
    // What else lies there is not this shop's backups and stays, even in the backups' pattern
    // of a file that this shop does not have.
    Write((other.Path() / "notes.txt").string(), "the user's own");
    Write((other.Path() / "win_f9.pas.20200101-000000").string(), "not a shop file's");
    for (int i = 0; i < BackupsKept + 3; ++i) {
        ReplaceCustomer(host, {"A1", "Acme " + std::to_string(i), "", "", ""});
    }
    EXPECT_TRUE(fs::is_symlink("backups"));
    EXPECT_EQ(Backups("win_f1.pas").size(), static_cast<std::size_t>(BackupsKept));
    EXPECT_EQ(Read((other.Path() / "notes.txt").string()), "the user's own");
    EXPECT_EQ(Read((other.Path() / "win_f9.pas.20200101-000000").string()), "not a shop file's");
}

TEST_F(ShopSafetyTest, ABackupThatIsTheLiveFileItselfIsDroppedBeforeTheNextChange) {
    CurrentInvoice invoice = test::SampleInvoice().Number("41").Account("A1").NewItemList();
    struct Case {
        std::string Name;
        std::string File;
        std::function<void()> Operation;
        std::size_t BackupsAfter;  // the change's own backup, where it makes one
    };
    const std::vector<Case> cases = {
        {"an invoice posted", "win_f6.pas", [&] { AppendInvoiceRecord(host, invoice); }, 0},
        {"a customer added", "win_f1.pas",
         [&] {
             AppendCustomer(host, {"C3", "Cogs", "", "", ""});
         },
         0},
        {"a customer replaced", "win_f1.pas",
         [&] {
             ReplaceCustomer(host, {"A1", "Acme Ltd", "", "", ""});
         },
         1},
    };
    for (const Case& c : cases) {
        fs::remove_all("backups");
        WriteShop();
        const std::string old = Read(c.File);
        fs::create_directory("backups");
        // What a change cut off between its backup's link and its rename leaves.
        fs::create_hard_link(c.File, "backups/" + c.File + ".20260314-093012.000007");
        // A true old copy of the file stays.
        Write("backups/" + c.File + ".20260314-093011.000006", "an older state");
        c.Operation();
        EXPECT_FALSE(Exists("backups/" + c.File + ".20260314-093012.000007")) << c.Name;
        EXPECT_EQ(Read("backups/" + c.File + ".20260314-093011.000006"), "an older state")
            << c.Name;
        const std::vector<std::string> backups = Backups(c.File);
        ASSERT_EQ(backups.size(), 1 + c.BackupsAfter) << c.Name;
        for (const std::string& backup : backups)
            EXPECT_NE(Inode("backups/" + backup), Inode(c.File)) << c.Name << ": " << backup;
        if (c.BackupsAfter == 1) {
            EXPECT_EQ(Read("backups/" + backups.back()), old) << c.Name;
        }
        EXPECT_TRUE(Read(c.File).starts_with(c.BackupsAfter ? "B2" : old)) << c.Name;
    }
}

// --- appends ------------------------------------------------------------------------------

TEST_F(ShopSafetyTest, AnAppendToAFileEditedByHandDoesNotGlueRecordsTogether) {
    WriteShop();
    Write("win_f1.pas", "A1\r\nAcme\r\n\r\n\r\nNEW COMPANY NAME");
    AppendCustomer(host, {"C3", "Cogs", "", "", ""});
    EXPECT_EQ(Read("win_f1.pas"),
              "A1\r\nAcme\r\n\r\n\r\nNEW COMPANY NAME\r\nC3\r\nCogs\r\n\r\n\r\n\r\n");
    CustomerRecord found;
    EXPECT_TRUE(FindCustomer(host, "C3", found));
    EXPECT_EQ(found.CompanyName, "Cogs");
}

TEST_F(ShopSafetyTest, AFailedAppendIsCutBackToTheFileAsItWas) {
    CurrentInvoice invoice = test::SampleInvoice().Number("41").Account("A1").Items(
        std::vector<LineItem>(3, {"1", "NUT", "Hex nut", "0.10", "0.00", "0.10", ""}));
    struct Case {
        std::string Name;
        std::string File;
        std::string Old;
        rlim_t Limit;
        std::function<void(Host&)> Operation;
        std::string StopText;
    };
    const std::vector<Case> cases = {
        {"a posting that fills the disk half way", "win_f6.pas", Database, 300,
         [&](Host& h) { AppendInvoiceRecord(h, invoice); }, "Runtime error 101 at 0004:0010."},
        {"a customer after a line without its end", "win_f1.pas", "A1\r\nAcme\r\n\r\n\r\nCity", 30,
         [](Host& h) {
             AppendCustomer(h, {"C3", "NEW COMPANY NAME", "", "", ""});
         },
         "Runtime error 101 at 0004:0010."},
        {"no room even for the line end", "win_f1.pas", "A1\r\nAcme\r\n\r\n\r\nCity", 19,
         [](Host& h) {
             AppendCustomer(h, {"C3", "", "", "", ""});
         },
         "Runtime error 101 at 0001:0033."},
    };
    for (const Case& c : cases) {
        WriteShop();
        Write(c.File, c.Old);
        const auto before = Snapshot();
        ChildOutcome outcome = RunInChild(FileSizeLimit(c.Limit), c.Operation, c.StopText);
        EXPECT_EQ(outcome.ExitCode, 101) << c.Name << "\n" << outcome.Log;
        EXPECT_EQ(outcome.Log, StopLine(c.StopText) + "\nend-program 101\n") << c.Name;
        EXPECT_EQ(Snapshot(), before) << c.Name;
    }
}

TEST_F(ShopSafetyTest, AFailedCloseAfterASuccessfulSyncIsNoFailure) {
    CurrentInvoice invoice = test::SampleInvoice().Number("41").Account("A1").Items(
        {{"1", "NUT", "Hex nut", "0.10", "0.00", "0.10", "END"}});
    struct Case {
        std::string Name;
        std::string ClosedFile;
        std::function<void()> Operation;
        std::string File;
        std::string Begins;  // what the file then begins with
        int EndCode;         // -1: the program goes on
    };
    const std::vector<Case> cases = {
        {"an invoice posted", "win_f6.pas", [&] { AppendInvoiceRecord(host, invoice); },
         "win_f6.pas", Database + "*41\r\nA1\r\n", -1},
        {"a customer replaced", "spare.pas",
         [&] {
             ReplaceCustomer(host, {"A1", "Acme Ltd", "", "", ""});
         },
         "win_f1.pas", CustomersWithoutA1 + "A1\r\nAcme Ltd\r\n", -1},
        {"the invoice number advanced", "spare.pas", [&] { AdvanceInvoiceNumber(host); },
         "win_f2.pas", "42\r\n", -1},
        // Without a sync before it, a failed close may have lost what was written.
        {"a customer added", "win_f1.pas",
         [&] {
             AppendCustomer(host, {"C3", "Cogs", "", "", ""});
         },
         "win_f1.pas", Customers + "C3\r\n", 5},
    };
    for (const Case& c : cases) {
        WriteShop();
        if (c.EndCode >= 0)
            host.Answer(Message("Runtime error 5 at 0004:0020.").Ok());
        failingClose = c.ClosedFile;
        const int code = EndCode(c.Operation);
        failingClose.clear();
        EXPECT_EQ(code, c.EndCode) << c.Name;
        EXPECT_TRUE(host.Unused().empty()) << c.Name;
        EXPECT_TRUE(Read(c.File).starts_with(c.Begins)) << c.Name << ": " << Read(c.File);
        EXPECT_FALSE(Exists("spare.pas")) << c.Name;
    }
}

TEST_F(ShopSafetyTest, APostedInvoiceIsSyncedBeforeThePostingEnds) {
    WriteShop();
    CurrentInvoice invoice = test::SampleInvoice().Number("41").NewItemList();
    syncedPaths.clear();
    AppendInvoiceRecord(host, invoice);
    const std::string database = (fs::current_path() / "win_f6.pas").string();
    EXPECT_NE(std::find(syncedPaths.begin(), syncedPaths.end(), database), syncedPaths.end())
        << "win_f6.pas was not synced";
}

}  // namespace
}  // namespace tw
