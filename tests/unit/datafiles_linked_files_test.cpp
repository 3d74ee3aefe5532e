// A data file that is a link is rewritten as the file it points to, the link kept; a link to
// nothing is not rewritten.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "datafiles/CustomerFile.h"
#include "datafiles/InvoiceDatabase.h"
#include "datafiles/SettingsFiles.h"
#include "support/ShopSafetyTest.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using fake::Message;
using test::Customers;
using test::CustomersWithoutA1;
using test::Database;
using test::EndCode;
using test::OtherFolder;
using test::ShopSafetyTest;

// Each case puts a link in place of one data file, runs the operation that rewrites it and looks
// at both ends. The link must still point to the same path, and the target must have the new text
// and its old mode 0640. The target lies in another folder that has a spare.pas of its own, so a
// rewrite that used that name beside the target would destroy a stranger's file.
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
        // The ordinary file has to go first, since a link cannot be created under a name that
        // exists.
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
        // Nothing may be left beside the target, under whatever name a rewrite might use for its
        // new text.
        EXPECT_EQ(left, (std::vector<std::string>{"customers.txt", "spare.pas"})) << c.Name;
        EXPECT_EQ(Read((other.Path() / "spare.pas").string()), "another shop's\r\n") << c.Name;
        EXPECT_FALSE(Exists("spare.pas")) << c.Name;
        fs::remove(c.DataFile);
    }
}

// With no target there is no old file to replace, so the operation has to stop before it changes
// anything.
TEST_F(ShopSafetyTest, ALinkToNothingIsNotRewrittenAndStopsWithError2) {
    WriteShop();
    fs::remove("win_f5.pas");
    fs::create_symlink("gone.txt", "win_f5.pas");
    const auto before = Snapshot();
    // The answer to the error message is set up beforehand, because the message appears while
    // EndCode runs the operation.
    host.Answer(Message("Runtime error 2 at 0005:0060.").Ok());
    EXPECT_EQ(EndCode([&] { WriteTaxRateText(host, "0.07"); }), 2);
    // The shop must look as it did before the attempt.
    EXPECT_EQ(Snapshot(), before);
}

}  // namespace
}  // namespace tw
