// A new shop made whole, file by file: never over a file that is there, nothing left half made,
// a shop cut off half made offered again and finished, and a shop in use neither asked about
// nor made.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

#include "app/StartupCheck.h"
#include "datafiles/CustomerFile.h"
#include "datafiles/InvoiceDatabase.h"
#include "datafiles/NewShop.h"
#include "datafiles/PostedInvoiceReader.h"
#include "datafiles/ProductFile.h"
#include "datafiles/SettingsFiles.h"
#include "logo/Logo.h"
#include "platform/fake/FakeHost.h"
#include "support/ErrorPrinting.h"
#include "support/ShopFolderFixture.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using fake::FakeHost;
using fake::Message;
using test::Entries;
using test::Question;
using test::SevenFiles;
using test::ShopFolderTest;
using test::TempShop;

TEST_F(ShopFolderTest, ANewShopNeverTouchesAFileThatIsThereAndLeavesNothingHalfMade) {
    struct Case {
        const char* What;
        std::function<void()> Prepare;
        // The folder's whole listing after the refusal: what Prepare put there and nothing else.
        std::set<std::string> Holds;
    };
    // The clashes sit at different files of the shop, the customers, the tax rate and the logo,
    // and are of different kinds. The dangling link matters because a check that follows links
    // would report that nothing is there.
    const Case cases[] = {
        {"a tax-rate file appeared",
         [] { TempShop::WriteFile("win_f5.pas", "0.0825\r\n"); },
         {"win_f5.pas"}},
        {"a dangling link where the logo goes",
         [] { fs::create_symlink("elsewhere.bmp", "mylogo.bmp"); },
         {"mylogo.bmp"}},
        {"a directory where the customers go",
         [] { fs::create_directory("win_f1.pas"); },
         {"win_f1.pas"}},
    };
    for (const Case& c : cases) {
        TempShop shop;
        c.Prepare();
        // The clash must come back as EEXIST whatever kind of entry is in the way, be it a file, a
        // link or a directory.
        EXPECT_EQ(MakeNewShop(), SystemError::Of(EEXIST)) << c.What;
        // An exact comparison, so a shop file made before the clash was met, or a leftover scratch
        // file or marker, fails it.
        EXPECT_EQ(Entries(shop.Dir()), c.Holds) << c.What;
    }
    // The listing above shows names alone; this part checks that the bytes of the file in the way
    // are unchanged too.
    TempShop shop;
    TempShop::WriteFile("win_f5.pas", "0.0825\r\n");
    EXPECT_EQ(MakeNewShop(), SystemError::Of(EEXIST));
    EXPECT_EQ(TempShop::ReadFile("win_f5.pas"), "0.0825\r\n");
    EXPECT_FALSE(TempShop::Exists("elsewhere.bmp"));
}

// A new shop cut off half made: its marker, some of its files and scratch files of the run
// that was cut off.
void LeaveAHalfMadeShop() {
    // Written to the current folder, so a caller must have entered the shop first. This marker is
    // what tells an unfinished new shop from an old one with files missing.
    TempShop::WriteFile(".tallywick-new-shop", "");
    TempShop::WriteFile("win_f1.pas", "");
    TempShop::WriteFile("win_f2.pas", "1001\r\n");
    // Scratch names are a dot, the file's name, a number and .new; the last of the three has no
    // number and must be cleared away as well.
    TempShop::WriteFile(".win_f3.pas.4242.new", "");
    TempShop::WriteFile(".mylogo.bmp.17.new", "BM");
    TempShop::WriteFile(".win_f5.pas.new", "0");
}

std::string Unfinished(const fs::path& folder) {
    return Question(folder, "holds a new shop that was not finished.");
}

// The unfinished shop is reached by name and from inside the folder, and must ask the same
// question both ways. Yes completes it, and No leaves it exactly as it was found.
TEST_F(ShopFolderTest, AShopCutOffHalfMadeIsOfferedAgainAndFinishedWithoutScratch) {
    struct Case {
        const char* What;
        std::optional<std::string> Given;  // none: started inside the folder
        bool Yes;
    };
    const Case cases[] = {
        {"named, answered Yes", "half", true},
        {"started inside it, answered Yes", std::nullopt, true},
        {"named, answered No", "half", false},
    };
    for (const Case& c : cases) {
        TempShop start;
        fs::create_directory("half");
        fs::current_path("half");
        LeaveAHalfMadeShop();
        // A file that is not the shop's: it must outlive the clearing of the scratch files and
        // must not keep the shop from being finished.
        TempShop::WriteFile("notes.txt", "the user's own");
        const auto before = Entries(".");
        // Given is relative to the start folder, so the named cases go back there; the other case
        // stays inside the half-made shop.
        if (c.Given)
            fs::current_path(start.Dir());
        FakeHost host;
        auto answer = Message(Unfinished(start.Dir() / "half"));
        host.Answer(c.Yes ? answer.Yes() : answer.No());
        ShopLock lock;
        EXPECT_EQ(OpenShopFolder(host, c.Given, lock),
                  c.Yes ? ShopOpening::Opened : ShopOpening::Declined)
            << c.What;
        EXPECT_TRUE(host.Unused().empty()) << c.What;
        // The process ends up in the shop's folder even after No, since the folder exists and is
        // entered before the question is asked.
        EXPECT_EQ(fs::current_path(), start.Dir() / "half") << c.What;
        if (!c.Yes) {
            EXPECT_EQ(Entries("."), before) << c.What;
            continue;
        }
        // Being an exact set, this also shows that the marker and the three scratch files are
        // gone.
        std::set<std::string> expected = SevenFiles;
        expected.insert("notes.txt");
        EXPECT_EQ(Entries("."), expected) << c.What;
        // Files the cut-off run had already made are checked along with the new ones, so the
        // finished shop matches one made in a single run.
        for (const std::string& name : SevenFiles)
            EXPECT_EQ(TempShop::ReadFile(name), NewShopContents(name)) << c.What << ": " << name;
    }
}

// A scratch file alone does not make a shop unfinished. Without the marker the folder opens as a
// shop with files missing, OpenShopFolder shows nothing, and neither the missing files nor the
// scratch file are touched.
TEST_F(ShopFolderTest, AFolderWithoutTheMarkerKeepsTheMissingFilesQuestionAndIsNotFilledUp) {
    TempShop::WriteFile("win_f1.pas", "");
    TempShop::WriteFile(".win_f3.pas.4242.new", "");
    FakeHost host;
    ShopLock lock;
    EXPECT_EQ(OpenShopFolder(host, std::nullopt, lock), ShopOpening::Opened);
    EXPECT_TRUE(host.Shown().empty());
    EXPECT_EQ(Entries("."), (std::set<std::string>{"win_f1.pas", ".win_f3.pas.4242.new"}));
}

TEST_F(ShopFolderTest, AShopInUseIsNeitherAskedAboutNorMade) {
    // Either folder would bring up a question if it were free, the empty one about having no shop
    // and the other about being unfinished, so the lock has to be tried before asking.
    for (const char* given : {"empty", "half-made"}) {
        TempShop start;
        fs::create_directory(given);
        ShopLock other;
        fs::current_path(given);
        if (std::string(given) == "half-made")
            LeaveAHalfMadeShop();
        // Taken before either lock, so the comparison at the end also covers anything that locking
        // might add to the listing.
        const auto before = Entries(".");
        // Acquire takes no path and locks the shop in the current folder, so it must run before
        // the step back to the start folder.
        ASSERT_TRUE(other.Acquire());
        fs::current_path(start.Dir());
        const fs::path folder = start.Dir() / given;
        FakeHost host;
        host.Answer(
            Message("This shop is already open in another window:\r" + folder.string()).Ok());
        ShopLock lock;
        EXPECT_EQ(OpenShopFolder(host, std::string(given), lock), ShopOpening::InUse) << given;
        // The whole list of boxes is compared, which proves that no question came before the stop
        // box.
        EXPECT_EQ(
            host.Shown(),
            (std::vector<std::string>{
                "message none stop ok caption=\"Shop in use\" text=\"" +
                fake::Escaped("This shop is already open in another window:\r" + folder.string()) +
                "\""}))
            << given;
        EXPECT_EQ(Entries(folder), before) << given;
    }
}

}  // namespace
}  // namespace tw
