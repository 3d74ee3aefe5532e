// The backups kept are always the newest ones, in the order they were made: whatever the clock
// says (set back by days, or standing still through a burst of changes), and with backups
// of the earlier naming already in the folder. The clock is this test's own.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <ostream>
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

    // The backup made at the test's time with the number `number`.
    static std::string Made(const std::string& number) {
        return "backups/win_f1.pas.20260314-093012." + ShopBackupMark() + "." + number;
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
    EXPECT_EQ(names.front(), "win_f1.pas.20260314-093012." + ShopBackupMark() + ".000026");
    EXPECT_EQ(names.back(), "win_f1.pas.20260314-093012." + ShopBackupMark() + ".000045");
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
    EXPECT_EQ(Read(Made("000001")), State(0));
    EXPECT_EQ(Read(Made("000002")), State(1));
    EXPECT_TRUE(Exists("backups/win_f3.pas.20200101-000000"));
    EXPECT_TRUE(Exists("backups/win_f1.pas.notes"));

    // A number is one above the highest there, even when lower ones were removed by hand.
    fs::remove(Made("000001"));
    Write("backups/win_f1.pas.20200101-000000.000041", "kept by hand under a high number");
    Change(3);
    EXPECT_EQ(Read(Made("000042")), State(2));
}

struct NumberCase {
    std::string Name;
    std::string Highest;  // the number in the name of the highest backup there
    std::string Next;     // the number the next backup is given
};

void PrintTo(const NumberCase& c, std::ostream* out) {
    *out << c.Name;
}

class BackupNumberTest : public BackupOrderTest,
                         public ::testing::WithParamInterface<NumberCase> {};

// However long the number, the backups are counted, the oldest go and the next is one above.
TEST_P(BackupNumberTest, NumbersOfAnyLengthAreCountedAndTheNextIsOneAbove) {
    const NumberCase& c = GetParam();
    fs::create_directory("backups");
    // Nineteen backups below the highest (its last two digits 00 to 18), and the highest.
    const auto below = [&](int i) {
        char last[3];
        std::snprintf(last, sizeof last, "%02d", i);
        return "backups/win_f1.pas.20200101-000000." + c.Highest.substr(0, c.Highest.size() - 2) +
               last;
    };
    for (int i = 0; i < BackupsKept - 1; ++i) Write(below(i), "below");
    Write("backups/win_f1.pas.20200101-000000." + c.Highest, "the highest");
    Change(1);
    EXPECT_EQ(Read(Made(c.Next)), State(0));
    EXPECT_EQ(Read("backups/win_f1.pas.20200101-000000." + c.Highest), "the highest");
    EXPECT_FALSE(Exists(below(0)));
    EXPECT_TRUE(Exists(below(1)));
    std::size_t kept = 0;
    for (const auto& entry : fs::directory_iterator("backups"))
        kept += entry.path().filename().string().starts_with("win_f1.pas.");
    EXPECT_EQ(kept, static_cast<std::size_t>(BackupsKept));
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, BackupNumberTest,
    ::testing::Values(NumberCase{"six_digits", "000129", "000130"},
                      NumberCase{"seven_digits", "1000019", "1000020"},
                      NumberCase{"nineteen_digits", "9223372036854775819", "9223372036854775820"},
                      NumberCase{"twenty_nines", "99999999999999999919", "99999999999999999920"},
                      NumberCase{"all_nines_carry", "9999999999999999999", "10000000000000000000"},
                      NumberCase{"leading_zeros", "0000000000000000000000129", "000130"}),
    [](const auto& info) { return info.param.Name; });

// A backups folder that shops share in turn: each removes only its own backups and those
// named before marks, and never drops another shop's backup as a copy of its live file.
TEST_F(BackupOrderTest, AShopRemovesOnlyItsOwnBackupsAndThoseOfBeforeMarks) {
    const std::string other = ShopBackupMark() == "s00000000" ? "s00000001" : "s00000000";
    fs::create_directory("backups");
    std::vector<std::string> others;
    for (int i = 1; i <= BackupsKept; ++i) {
        char name[80];
        std::snprintf(name, sizeof name, "backups/win_f1.pas.20200101-000000.%s.%06d",
                      other.c_str(), i);
        others.push_back(name);
        Write(name, "another shop's");
    }
    // Another shop's backup that is this shop's live file (shops that shared it by a hard
    // link): it is that shop's old state, not a copy of this file to drop.
    const std::string linked = "backups/win_f1.pas.20200101-000000." + other + ".000021";
    fs::create_hard_link("win_f1.pas", linked);
    others.push_back(linked);
    for (int i = 0; i < BackupsKept; ++i)
        Write("backups/win_f1.pas.20200101-0000" + std::to_string(10 + i), "before marks");

    Change(1);
    Change(2);
    for (const std::string& name : others) EXPECT_TRUE(Exists(name)) << name;
    EXPECT_EQ(Read(linked), State(0));
    // Numbered above every shop's; the two oldest of this shop's went.
    EXPECT_EQ(Read(Made("000022")), State(0));
    EXPECT_EQ(Read(Made("000023")), State(1));
    EXPECT_FALSE(Exists("backups/win_f1.pas.20200101-000010"));
    EXPECT_FALSE(Exists("backups/win_f1.pas.20200101-000011"));
    EXPECT_TRUE(Exists("backups/win_f1.pas.20200101-000012"));
}

}  // namespace
}  // namespace tw
