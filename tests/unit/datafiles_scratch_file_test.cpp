// A rewrite writes its new file under a scratch name and renames it over the old one; whatever
// already stands under that name (a link, a hard link to another data file, a left-over copy)
// is removed, never written through.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "datafiles/CustomerFile.h"
#include "datafiles/ProductFile.h"
#include "datafiles/SettingsFiles.h"
#include "support/ShopSafetyTest.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using test::CustomersWithoutA1;
using test::OtherFolder;
using test::ShopSafetyTest;

// Each case puts something under the scratch name, runs one operation that rewrites a data file,
// and then compares the whole shop, so damage to a file other than the one being changed shows
// too.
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
    // The hard link shows why: spare.pas and win_f3.pas are then one file, and writing the new
    // invoice number through it would destroy the products.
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
        // The snapshot is taken with the scratch in place and then corrected: spare.pas must be
        // gone and ChangedFile must hold its new contents.
        std::map<std::string, std::string> expected = Snapshot();
        expected.erase("spare.pas");
        expected[c.ChangedFile] = c.NewContents;
        c.Operation();
        // Backups are cleared before comparing, so that what the operation may have left there
        // does not count as a difference.
        fs::remove_all("backups");
        EXPECT_EQ(Snapshot(), expected) << c.Name;
        // Renaming a link left at the scratch name would have turned the data file itself into a
        // link.
        EXPECT_FALSE(fs::is_symlink(c.ChangedFile)) << c.Name;
        EXPECT_EQ(Read(outside), "not the shop's\r\n") << c.Name;
        // If a case fails and leaves its scratch behind, creating the next link would throw
        // because the name is taken.
        fs::remove("spare.pas");
    }
}

}  // namespace
}  // namespace tw
