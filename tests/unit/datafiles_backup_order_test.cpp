// The backups kept are always the newest ones, in the order they were made: whatever the clock
// says (set back by days, or standing still through a burst of changes), and with backups
// of the earlier naming already in the folder. The clock is this test's own.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "datafiles/Backup.h"
#include "datafiles/CustomerFile.h"
#include "support/ShopTest.h"

namespace {

// The time every call of the program sees; 0 passes the machine's clock on.
std::time_t testClock = 0;

}  // namespace

// This program's own clock: the one the backups' names are stamped from.
extern "C" std::time_t time(std::time_t* result) noexcept {
    std::timespec now{};
    if (testClock != 0)
        now.tv_sec = testClock;
    else
        clock_gettime(CLOCK_REALTIME, &now);
    if (result != nullptr)
        *result = now.tv_sec;
    return now.tv_sec;
}

namespace tw {
namespace {

namespace fs = std::filesystem;

constexpr std::time_t March2026 = 1773480612;  // 2026-03-14, in the morning
constexpr std::time_t Day = 24 * 60 * 60;

class BackupOrderTest : public test::ShopTest {
protected:
    void SetUp() override {
        // The stamps are local time; this test's is UTC.
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        Write("win_f1.pas", State(0));
        testClock = March2026;
    }
    void TearDown() override { testClock = 0; }

    // The customer file after `change` changes.
    static std::string State(int change) {
        return "A1\r\nState " + std::to_string(change) + "\r\n\r\n\r\n\r\n";
    }

    void Change(int change) {
        ReplaceCustomer(host, {"A1", "State " + std::to_string(change), "", "", ""});
    }

    // The contents of the customer file's backups, in the order of their names' numbers.
    static std::vector<std::string> BackupContents() {
        std::vector<std::pair<long long, std::string>> numbered;
        for (const auto& entry : fs::directory_iterator("backups")) {
            const std::string name = entry.path().filename().string();
            if (!name.starts_with("win_f1.pas."))
                continue;
            const std::size_t dot = name.rfind('.');
            numbered.emplace_back(std::stoll(name.substr(dot + 1)), Read(entry.path().string()));
        }
        std::sort(numbered.begin(), numbered.end());
        std::vector<std::string> contents;
        for (const auto& [number, bytes] : numbered) contents.push_back(bytes);
        return contents;
    }

    // The states before the changes `first` to `last`, which their backups keep.
    static std::vector<std::string> StatesBefore(int first, int last) {
        std::vector<std::string> states;
        for (int change = first; change <= last; ++change) states.push_back(State(change - 1));
        return states;
    }
};

TEST_F(BackupOrderTest, AClockSetBackDoesNotMakeTheNewestBackupsGo) {
    int change = 0;
    for (; change < 20; ++change, testClock += 7) Change(change + 1);
    testClock -= 400 * Day;
    for (; change < 45; ++change, testClock += 7) Change(change + 1);
    EXPECT_EQ(Read("win_f1.pas"), State(45));
    EXPECT_EQ(BackupContents(), StatesBefore(26, 45));
}

TEST_F(BackupOrderTest, ABurstOfChangesWithinOneSecondKeepsTheNewestTwenty) {
    for (int change = 1; change <= 45; ++change) Change(change);
    EXPECT_EQ(BackupContents(), StatesBefore(26, 45));
    // All in one second, each under a name of its own.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator("backups"))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names.front(), "win_f1.pas.20260314-093012.000026");
    EXPECT_EQ(names.back(), "win_f1.pas.20260314-093012.000045");
}

TEST_F(BackupOrderTest, BackupsNamedTheEarlierWayAreOlderThanAnyNumberedOne) {
    // Earlier names, some stamped later than the clock now says.
    fs::create_directory("backups");
    std::vector<std::string> earlier;
    for (int i = 0; i < 19; ++i) {
        earlier.push_back("win_f1.pas.2099010" + std::to_string(i % 10) + "-00000" +
                          std::to_string(i / 10));
    }
    earlier.push_back("win_f1.pas.20990101-000000-2");
    for (const std::string& name : earlier) Write("backups/" + name, "earlier");
    // Another file's backups and the user's own files are not this file's to prune.
    Write("backups/win_f3.pas.20200101-000000", "products");
    Write("backups/win_f1.pas.notes", "the user's own");

    Change(1);
    Change(2);
    // 22 backups of the customer file: the two oldest earlier ones went, the two new stay.
    EXPECT_FALSE(Exists("backups/win_f1.pas.20990100-000000"));
    EXPECT_FALSE(Exists("backups/win_f1.pas.20990100-000001"));
    EXPECT_TRUE(Exists("backups/win_f1.pas.20990101-000000-2"));
    EXPECT_EQ(Read("backups/win_f1.pas.20260314-093012.000001"), State(0));
    EXPECT_EQ(Read("backups/win_f1.pas.20260314-093012.000002"), State(1));
    EXPECT_TRUE(Exists("backups/win_f3.pas.20200101-000000"));
    EXPECT_TRUE(Exists("backups/win_f1.pas.notes"));

    // A number is one above the highest there, even when lower ones were removed by hand.
    fs::remove("backups/win_f1.pas.20260314-093012.000001");
    Write("backups/win_f1.pas.20200101-000000.000041", "kept by hand under a high number");
    Change(3);
    EXPECT_EQ(Read("backups/win_f1.pas.20260314-093012.000042"), State(2));
}

}  // namespace
}  // namespace tw
