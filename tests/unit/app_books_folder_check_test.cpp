// --check on the shop folder's entries beside its files, and its lines whatever the folder's
// name holds. The faults of one entry each are rows of the table in app_books_check_test.cpp.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "books/ShopCheck.h"
#include "support/ShopCheckFixture.h"

namespace tw {
namespace {

using test::CheckRun;
using test::GoodShop;
using test::Invoice1001;
using test::Invoice1002;
using test::Replaced;
using test::RunCheck;
using test::ShopCheck;

// A link to a folder serves as the folder; a link to nothing, or to a file, does not.
TEST_F(ShopCheck, BackupsAndArchiveMayBeLinksToFolders) {
    WriteShop(GoodShop());
    std::filesystem::create_directory("elsewhere");
    std::filesystem::create_directory_symlink("elsewhere", "backups");
    std::filesystem::create_symlink("nowhere", "archive");
    const CheckRun run = RunCheck();
    EXPECT_EQ(run.Out,
              "shop/archive: error: a link that leads to no folder: the program cannot keep the "
              "copies of posted invoices there (it must be a folder, or a link to one)\n"
              "1 error, 0 warnings\n");
}

// Copies kept from 1001 on: a number that can name no copy is not asked for one.
TEST_F(ShopCheck, ARecordNumberThatNamesNoCopyIsNotAskedForOne) {
    auto files = GoodShop();
    files["win_f6.pas"] = Invoice1001 + Replaced(Invoice1002, "*1002", "*ABC");
    files["archive/1001.pdf"] = "%PDF";
    WriteShop(files);
    EXPECT_EQ(RunCheck().Out,
              "shop/win_f6.pas:8: error: the invoice number \"ABC\" is not a plain run of digits: "
              "no kept copy can be named by it\n"
              "1 error, 0 warnings\n");
}

// Each fault stays one line whatever the folder's name holds.
TEST(ShopFaultLine, ControlCharactersAreWrittenEscaped) {
    const ShopFault fault{"archive/1.pdf\x01", 0, false, "text"};
    EXPECT_EQ(FaultLine("/home/me/shop\n2\tnew\r\x7f", fault),
              "/home/me/shop\\n2\\tnew\\r\\x7f/archive/1.pdf\\x01: warning: text");
    EXPECT_EQ(FaultLine("caf\xe9", ShopFault{"win_f2.pas", 1, true, "x"}),
              "caf\xe9/win_f2.pas:1: error: x");
}

}  // namespace
}  // namespace tw
