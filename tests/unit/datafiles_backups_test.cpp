// The backups kept before records are removed or replaced: a hard link to the old file or a
// copy of it, the newest twenty of each file, in a backups folder that may be a link, and never
// the live file itself.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "datafiles/Backup.h"
#include "datafiles/CustomerFile.h"
#include "datafiles/InvoiceDatabase.h"
#include "datafiles/ProductFile.h"
#include "datafiles/SettingsFiles.h"
#include "support/SampleInvoice.h"
#include "support/ShopSafetyTest.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using fake::Message;
using test::BecomeUnprivileged;
using test::ChildOutcome;
using test::Customers;
using test::CustomersWithoutA1;
using test::Database;
using test::EndCode;
using test::HandShopToUnprivilegedUser;
using test::OtherFolder;
using test::RunInChild;
using test::ShopSafetyTest;
using test::StopLine;

// Runs the operations that change the shop's data files and then compares the backups folder with
// what was there before, by content and by inode number. An equal inode means that the backup is
// the old file under a second name; a different one means a copy. A case usually lays the files
// down with WriteShop, runs one operation and lists that file's backups, with the oldest expected
// first and the newest last. The backups folder outlives a single case, so loops over several
// cases clear it in between. The tests that expect a stop take a snapshot first and require it to
// be unchanged afterwards.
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
        // Cleared for each case, so that the count of one below belongs to this operation alone.
        fs::remove_all("backups");
        WriteShop();
        const std::string old = Read(c.File);
        // Taken before the operation, because afterwards the live name stands for a different file
        // and the old inode can no longer be read from it.
        const ino_t oldInode = Inode(c.File);
        c.Operation();
        const std::vector<std::string> backups = Backups(c.File);
        // Advancing the number does change win_f2.pas, but no record is lost by it, so this branch
        // asks for no backup and skips the content checks.
        if (!c.BackedUp) {
            EXPECT_TRUE(backups.empty()) << c.Name;
            continue;
        }
        ASSERT_EQ(backups.size(), 1u) << c.Name;
        // "<file>.YYYYMMDD-HHMMSS.<mark>.000001", the old file itself by a hard link.
        EXPECT_EQ(backups[0].size(), c.File.size() + 33) << backups[0];
        // Of the 33 characters counted above, 16 are the dot, date, hyphen and time, 1 is the next
        // dot and 7 are ".000001", which leaves 9 for the mark.
        EXPECT_TRUE(backups[0].ends_with("." + ShopBackupMark() + ".000001")) << backups[0];
        const std::string backup = "backups/" + backups[0];
        EXPECT_EQ(Read(backup), old) << c.Name;
        // The old inode now belongs to the backup and the live name has a new one. A rewrite in
        // place would change both names at once, since they would share one inode, and the backup
        // would lose the old records.
        EXPECT_EQ(Inode(backup), oldInode) << c.Name;
        EXPECT_NE(Inode(c.File), oldInode) << c.Name;
        EXPECT_NE(Read(c.File), old) << c.Name;
    }
}

TEST_F(ShopSafetyTest, DeletingInvoicesNeverEmptiesTheOldFileInPlace) {
    WriteShop();
    // A second name for the same inode acts as a witness: truncating win_f6.pas in place would
    // empty this name too.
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
    // Two-digit seconds from 10 to 34 give 25 backups whose names sort in order of age.
    for (int i = 10; i < 35; ++i) {
        Write("backups/win_f1.pas.20200101-0000" + std::to_string(i), "old " + std::to_string(i));
    }
    // Sorts after 000010 and before 000011, so it counts as the second oldest.
    Write("backups/win_f1.pas.20200101-000010-2", "second in its second");
    Write("backups/win_f3.pas.20200101-000000", "another file's");
    Write("backups/notes.txt", "the user's own");
    RemoveCustomer(host, "A1");
    const std::vector<std::string> kept = Backups("win_f1.pas");
    ASSERT_EQ(kept.size(), 20u);
    // The 26 planted backups and the new one make 27, so seven must go: 000010, 000010-2 and
    // 000011 to 000015. The oldest one left is 000016.
    EXPECT_EQ(kept.front(), "win_f1.pas.20200101-000016");
    EXPECT_EQ(Read("backups/" + kept.back()), Customers);
    // The limit counts each file's backups separately, so pruning those of win_f1.pas must leave
    // this one alone.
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
    // Read by the target's own path: a rewrite that put a plain file in place of the link would
    // leave the old records here.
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
        // Taken after the obstacle is in place, so that planting it does not count as a change.
        const auto before = Snapshot();
        host.Answer(Message("Runtime error 3 at 0006:0010.").Ok());
        EXPECT_EQ(EndCode([&] { RemoveCustomer(host, "A1"); }), 3) << c.Name;
        EXPECT_EQ(Snapshot(), before) << c.Name;
        // This file lies outside the shop's folder and is reached through the link in the second
        // case, so it is checked by itself.
        EXPECT_EQ(Read(file), "not a folder") << c.Name;
        // Removes the link and not what it points to. The name must be free again, or creating the
        // next case's link would fail.
        fs::remove("backups");
    }
}

TEST_F(ShopSafetyTest, BackupsThatIsALinkToAFolderOnAnotherDiskGetsCopies) {
    ASSERT_NO_FATAL_FAILURE(RequireShmOnAFileSystemOfItsOwn());
    OtherFolder other("/dev/shm");
    WriteShop();
    ::chmod("win_f1.pas", 0640);
    // Here the live file stays in the shop's folder and only the backups lie on the other file
    // system, so again no hard link can join the two.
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
    // Permission bits do not hold back root, which is why the removal runs in a child that has
    // given up its privileges.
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
    // Each replacement puts A1 back into the file, so every round has a record to replace and
    // makes a backup. That is three more than are kept, and the oldest must be dropped through the
    // link.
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
        // While this name shares the live file's inode, anything written into the live file in
        // place would show up in the supposed backup as well.
        EXPECT_FALSE(Exists("backups/" + c.File + ".20260314-093012.000007")) << c.Name;
        EXPECT_EQ(Read("backups/" + c.File + ".20260314-093011.000006"), "an older state")
            << c.Name;
        const std::vector<std::string> backups = Backups(c.File);
        // The 1 is the planted older state. A replaced customer therefore leaves two backups, an
        // added one leaves one.
        ASSERT_EQ(backups.size(), 1 + c.BackupsAfter) << c.Name;
        for (const std::string& backup : backups)
            EXPECT_NE(Inode("backups/" + backup), Inode(c.File)) << c.Name << ": " << backup;
        if (c.BackupsAfter == 1) {
            EXPECT_EQ(Read("backups/" + backups.back()), old) << c.Name;
        }
        // An append keeps the old content as the start of the file. Replacing A1 moves it to the
        // end, so the file then begins with B2.
        EXPECT_TRUE(Read(c.File).starts_with(c.BackupsAfter ? "B2" : old)) << c.Name;
    }
}

}  // namespace
}  // namespace tw
