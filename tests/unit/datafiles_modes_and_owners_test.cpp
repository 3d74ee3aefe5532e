// A file the user may not write is left as it is, with a stop; a rewrite keeps the file's mode
// and owner.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "datafiles/CustomerFile.h"
#include "datafiles/InvoiceDatabase.h"
#include "datafiles/ProductFile.h"
#include "datafiles/SettingsFiles.h"
#include "support/ShopSafetyTest.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using test::BecomeUnprivileged;
using test::ChildOutcome;
using test::CustomersWithoutA1;
using test::HandShopToUnprivilegedUser;
using test::RunInChild;
using test::ShopSafetyTest;
using test::StopLine;

// Runs the rewriting operations on files with restricted modes and compares the shop before and
// after. Root passes the permission checks, so the refusals are tried in a child process that has
// given up its privileges, which reports back through its exit code and log. The second test works
// in this process and checks that mode, owner and group outlast a rewrite.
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
        // The snapshot is taken after the change of mode, so that only what the child does could
        // make a difference.
        const auto before = Snapshot();
        ChildOutcome outcome = RunInChild(BecomeUnprivileged, c.Operation, stop);
        EXPECT_EQ(outcome.ExitCode, 5) << c.File << "\n" << outcome.Log;
        // The whole log is compared: the stop message and the end of the program, with nothing
        // else shown or done in between.
        EXPECT_EQ(outcome.Log, StopLine(stop) + "\nend-program 5\n") << c.File;
        EXPECT_EQ(Snapshot(), before) << c.File;
        // Makes the file writable again before the next round sets up the shop.
        ASSERT_EQ(::chmod(c.File.c_str(), 0644), 0);
    }
}

TEST_F(ShopSafetyTest, ARewriteKeepsTheModeAndTheOwnerAndRootMayRewriteAReadOnlyFile) {
    // Only root can give a file to another user, so as root the test picks a foreign id that a
    // newly made file would not have. Any other user has to keep to their own ids.
    const uid_t owner = geteuid() == 0 ? 65534 : geteuid();
    const gid_t group = geteuid() == 0 ? 65534 : getegid();
    // Every case has a different mode, so a rewrite that always set the same one would fail.
    const std::vector<std::pair<mode_t, std::function<void()>>> cases = {
        {0604, [&] { RemoveCustomer(host, "A1"); }},
        {0640, [&] { AdvanceInvoiceNumber(host); }},
        {0600, [&] { WriteTaxRateText(host, "0.07"); }},
        {0660, [&] { ClearInvoiceDatabase(host); }},
    };
    // The names run parallel to the cases: entry i is the file that operation i rewrites.
    const char* const files[] = {"win_f1.pas", "win_f2.pas", "win_f5.pas", "win_f6.pas"};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        WriteShop();
        ASSERT_EQ(::chown(files[i], owner, group), 0);
        ASSERT_EQ(::chmod(files[i], cases[i].first), 0);
        cases[i].second();
        struct stat info {};
        ASSERT_EQ(::stat(files[i], &info), 0);
        // The mask removes the file type, which st_mode holds as well, and leaves the permission
        // bits.
        EXPECT_EQ(info.st_mode & 07777, cases[i].first) << files[i];
        EXPECT_EQ(info.st_uid, owner) << files[i];
        EXPECT_EQ(info.st_gid, group) << files[i];
    }
    // Root may write any file, so a replace goes through as an append would.
    if (geteuid() == 0) {
        // The file is read-only even for its owner, and the removal still succeeds and leaves it
        // at 0444.
        WriteShop();
        ASSERT_EQ(::chmod("win_f1.pas", 0444), 0);
        RemoveCustomer(host, "A1");
        EXPECT_EQ(Read("win_f1.pas"), CustomersWithoutA1);
        EXPECT_EQ(fs::status("win_f1.pas").permissions() & fs::perms::mask,
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
}

}  // namespace
}  // namespace tw
