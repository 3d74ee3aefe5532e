// A new shop is made whole or not at all: killed at any step of the making, the folder is left
// as the next start finishes (a marker names a shop cut off) or makes again (nothing of it is
// there), and then holds the seven files of a new shop and nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "datafiles/NewShop.h"
#include "platform/fake/FakeHost.h"
#include "support/KillPoints.h"
#include "support/TempShop.h"

namespace tw {
namespace {

using test::TempShop;

class CrashSafetyOfANewShop : public WithStepLog<::testing::Test> {};

TEST_F(CrashSafetyOfANewShop, AKillAtAnyStepOfTheMakingLeavesAShopTheNextStartFinishes) {
    const Operation making{"MakeNewShop",
                           [](fake::FakeHost&) {
                               if (!MakeNewShop().Ok())
                                   throw std::runtime_error("the making failed");
                           },
                           {},
                           {}};
    StepLog steps;
    {
        TempShop shop;
        std::string trouble;
        ASSERT_TRUE(RunInChild(making, KillPoint{}, trouble)) << trouble;
        steps = *stepLog;
    }
    std::vector<std::string> kinds;
    for (int step = 1; step <= steps.Steps; ++step) kinds.emplace_back(steps.Kinds[step - 1]);
    for (const char* kind : {"open", "write", "fsync", "renameat2", "unlink"}) {
        EXPECT_NE(std::find(kinds.begin(), kinds.end(), kind), kinds.end())
            << "the making took no " << kind;
    }
    std::printf("crash safety: MakeNewShop: %d kill points\n", steps.Steps);
    for (int step = 1; step <= steps.Steps; ++step) {
        SCOPED_TRACE("killed before step " + std::to_string(step) + " (" + kinds[step - 1] + ")");
        TempShop shop;
        std::string trouble;
        ASSERT_TRUE(RunInChild(making, KillPoint{step, Cut::None}, trouble)) << trouble;
        // What the next start does in the folder.
        if (HoldsUnfinishedNewShop() || !HoldsAnyShopFile()) {
            ASSERT_TRUE(MakeNewShop().Ok());
        }
        std::vector<std::string> held;
        for (const auto& entry : std::filesystem::directory_iterator("."))
            held.push_back(entry.path().filename().string());
        std::sort(held.begin(), held.end());
        std::vector<std::string> expected(std::begin(ShopFiles), std::end(ShopFiles));
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(held, expected);
        for (const char* name : ShopFiles)
            EXPECT_EQ(TempShop::ReadFile(name), NewShopContents(name)) << name;
    }
}

}  // namespace
}  // namespace tw
