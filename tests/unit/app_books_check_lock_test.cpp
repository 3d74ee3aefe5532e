// --check beside other copies on the shop: a running window is a warning and the files are
// still read; the check's shared lock lets another reader in but not the program.
#include <gtest/gtest.h>

#include <string>

#include "datafiles/ShopLock.h"
#include "support/ShopCheckFixture.h"
#include "support/TempShop.h"

namespace tw {
namespace {

using test::CheckRun;
using test::GoodShop;
using test::RunCheck;
using test::ShopCheck;
using test::TempShop;

TEST_F(ShopCheck, ARunningCopyIsAWarningAndTheFilesAreStillRead) {
    WriteShop(GoodShop());
    TempShop::WriteFile("win_f5.pas", "x\r\n");
    ShopLock running;
    ASSERT_TRUE(running.Acquire());
    const CheckRun run = RunCheck();
    EXPECT_EQ(run.Out,
              "shop: warning: a copy of TALLYWICK is running on this shop; the files were read "
              "as they are\n"
              "shop/win_f5.pas:1: error: the tax rate \"x\" is not a number the program would "
              "take (it would tax at 0)\n"
              "1 error, 1 warning\n");
    EXPECT_EQ(run.Code, 1);
}

TEST_F(ShopCheck, TheSharedLockLetsAnotherReaderInButNotTheProgram) {
    WriteShop(GoodShop());
    ShopLock check;
    ASSERT_TRUE(check.Acquire(ShopLock::Mode::Shared));
    {
        ShopLock secondCheck;
        EXPECT_TRUE(secondCheck.Acquire(ShopLock::Mode::Shared));
    }
    // Another open file description, as another process has.
    ShopLock program;
    EXPECT_FALSE(program.Acquire());
}

}  // namespace
}  // namespace tw
