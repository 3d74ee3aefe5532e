// --check on files with very many faults of one kind: the first 100 of each kind are listed,
// one line counts the rest, and the count line and the exit code still count them all.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/ShopCheckFixture.h"
#include "support/TempShop.h"

namespace tw {
namespace {

using test::GoodShop;
using test::RunCheck;
using test::ShopCheck;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST_F(ShopCheck, RepeatedFaultsOfAKindAreListedUpToAHundredAndCounted) {
    // 250 records of one number without END: 250 warnings and 249 repeats.
    auto files = GoodShop();
    std::string database;
    for (int i = 0; i < 250; ++i) database += "*7\r\nA100\r\n\r\n\r\n\r\n";
    files["win_f6.pas"] = database;
    WriteShop(files);
    test::CheckRun run = RunCheck();
    EXPECT_EQ(run.Code, 1);
    std::vector<std::string> lines = Lines(run.Out);
    ASSERT_EQ(lines.size(), 100u + 100u + 2u + 1u) << run.Out;
    EXPECT_EQ(lines.back(), "249 errors, 250 warnings");
    EXPECT_EQ(lines[0],
              "shop/win_f6.pas:1: warning: invoice 7 has no END on a last item line (an "
              "entry ended by Cancel and then posted leaves one)");
    EXPECT_EQ(lines[1],
              "shop/win_f6.pas:6: error: invoice number \"7\" repeated (first at line 1)");
    EXPECT_THAT(lines,
                ::testing::Contains("shop/win_f6.pas:501: warning: and 150 more like the one "
                                    "at line 1, the last at line 1246"));
    EXPECT_THAT(lines, ::testing::Contains("shop/win_f6.pas:506: error: and 149 more like the one "
                                           "at line 6, the last at line 1246"));

    // Faults in the bytes of a file read whole alike.
    std::string products;
    for (int i = 0; i < 150; ++i)
        products += "P" + std::to_string(i) + "\r\nName\x01\r\n1.00\r\nYES\r\n";
    files = GoodShop();
    files["win_f3.pas"] = products;
    WriteShop(files);
    run = RunCheck();
    EXPECT_THAT(run.Out, ::testing::HasSubstr("shop/win_f3.pas:398: error: a control character "
                                              "(code 1) inside a field\nshop/win_f3.pas:402: "
                                              "error: and 50 more like the one at line 2, the "
                                              "last at line 598\n150 errors, 0 warnings\n"));

    // A file of LF lines holds no lone LF, however many lines past the hundredth it has.
    std::string plain;
    for (int i = 0; i < 150; ++i) plain += "P" + std::to_string(i) + "\nName\n1.00\nYES\n";
    files["win_f3.pas"] = plain;
    WriteShop(files);
    run = RunCheck();
    EXPECT_EQ(run.Out, "no faults found\n");
    EXPECT_EQ(run.Code, 0);
}

}  // namespace
}  // namespace tw
