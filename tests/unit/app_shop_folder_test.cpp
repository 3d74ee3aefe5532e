// A shop folder named at start: entered before anything is read, a new empty shop offered where
// there is none (made whole, file by file, never over a file that is there), the shop left
// alone where some files are missing, and a clear stop where the folder cannot be used.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "app/ShopFolder.h"
#include "app/StartupCheck.h"
#include "datafiles/CustomerFile.h"
#include "datafiles/InvoiceDatabase.h"
#include "datafiles/NewShop.h"
#include "datafiles/PostedInvoiceReader.h"
#include "datafiles/ProductFile.h"
#include "datafiles/SettingsFiles.h"
#include "datafiles/ShopLock.h"
#include "logo/Logo.h"
#include "platform/fake/FakeHost.h"
#include "support/TempShop.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using fake::FakeHost;
using fake::Message;
using fake::ProgramEnded;
using test::TempShop;

// Runs the opening of a shop folder on real temporary folders, with a fake host that takes queued
// answers and logs what is shown. A test lays out a folder, queues the reply it expects to need,
// opens or makes the shop, and then compares the outcome, the messages and the names left on disk.
// The working directory is state shared by all these steps: opening a shop moves into its folder,
// so a relative name means a different file before and after the call. Answers must be queued
// before the opening, because the question is asked and answered inside it.
std::set<std::string> Entries(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Held as a set so that it compares equal to a listing in whatever order the directory gives its
// entries. The comparison is exact, so a missing name, an extra scratch file or a name in other
// capitals fails it.
const std::set<std::string> SevenFiles = {"win_f1.pas", "win_f2.pas", "win_f3.pas", "win_f4.pas",
                                          "win_f5.pas", "win_f6.pas", "mylogo.bmp"};

// Lines are parted by a bare carriage return, and the doubled one leaves a blank line before the
// question. The state is a whole sentence end such as "holds no shop.", full stop included.
std::string Question(const fs::path& folder, const char* state) {
    return "The folder\r" + folder.string() + "\r" + state + "\r\rStart a new, empty shop there?";
}

mode_t CurrentUmask() {
    // The mask can only be read by setting another, so a passing value goes in and the old one is
    // put back at once.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// Opens the folder as a start does; the lock goes with the call.
bool Open(FakeHost& host, const std::string& given) {
    ShopLock lock;
    // Declined and InUse both come out as false here. A test that must tell them apart calls
    // OpenShopFolder itself.
    return OpenShopFolder(host, given, lock) == ShopOpening::Opened;
}

// The framework builds a new fixture for each test, so every test begins in a fresh, empty folder
// of its own.
class ShopFolderTest : public ::testing::Test {
protected:
    TempShop start_;  // the folder the program is started in
};

// The given path has two levels that do not exist and a slash at its end, so this also covers
// making the parent folder and naming the folder without that slash in the question.
TEST_F(ShopFolderTest, AMissingFolderAnsweredYesBecomesAnEmptyShopThatWorks) {
    const fs::path target = start_.Dir() / "My Shop" / "TALLYWICK";
    FakeHost host;
    host.Answer(Message(Question(target, "does not exist.")).Yes());
    ASSERT_TRUE(Open(host, "My Shop/TALLYWICK/"));
    // Comparing the whole list shows that the question came exactly once and nothing else was
    // shown. Escaped is needed because the log writes a carriage return as a visible backslash and
    // r.
    EXPECT_EQ(
        host.Shown(),
        (std::vector<std::string>{"message none question yes-no caption=\"New Shop\" text=\"" +
                                  fake::Escaped(Question(target, "does not exist.")) + "\""}));
    EXPECT_EQ(fs::current_path(), target);
    EXPECT_EQ(Entries(target), SevenFiles) << "no scratch file is left behind";
    EXPECT_EQ(Entries(start_.Dir()), (std::set<std::string>{"My Shop"}));

    // The logo is not in this table; it is checked further down by loading it as a picture.
    const struct {
        const char* Name;
        std::string Bytes;
    } files[] = {
        {"win_f1.pas", ""}, {"win_f2.pas", "1001\r\n"}, {"win_f3.pas", ""},
        {"win_f4.pas", ""}, {"win_f5.pas", "0\r\n"},    {"win_f6.pas", ""},
    };
    for (const auto& file : files) {
        EXPECT_EQ(TempShop::ReadFile(file.Name), file.Bytes) << file.Name;
        struct stat info;
        ASSERT_EQ(::stat(file.Name, &info), 0);
        // The mask 07777 drops the file type and keeps the permission bits. With a umask of 022
        // the expected mode is 0666 & ~022 = 0644, so a file left with the private mode of a
        // scratch file would fail.
        EXPECT_EQ(info.st_mode & 07777, 0666 & ~CurrentUmask()) << file.Name;
    }

    // The program then starts on it without a question and finds an empty shop.
    CheckStartupFiles(host);
    // The host is the one used for the opening, so its first question is still in the list: one
    // entry means that the check added none.
    EXPECT_EQ(host.Shown().size(), 1u) << "the start-up check found something missing";
    EXPECT_EQ(ReadInvoiceNumberText(host), "1001");
    EXPECT_EQ(ReadStoredTaxRate(host), 0);
    CustomerRecord customer;
    EXPECT_FALSE(FindCustomer(host, "A100", customer));
    ProductRecord product;
    EXPECT_FALSE(FindProduct(host, "P1", product).Found);
    bool anyPosted = false;
    // The callback runs once per invoice found, so the flag stays false only if the reader finds
    // none.
    ReadPostedInvoices(host, [&anyPosted](const PostedInvoice&) { anyPosted = true; });
    EXPECT_FALSE(anyPosted);
    Logo logo;
    LoadLogo(LogoFileName, logo);
    ASSERT_TRUE(logo.LogoBitmap) << "the new shop's logo does not load";
    EXPECT_EQ(logo.LogoWidth, 1);
    EXPECT_EQ(logo.LogoHeight, 1);
    // Reading the number is not enough; the new file must also take an update, from 1001 to 1002.
    AdvanceInvoiceNumber(host);
    EXPECT_EQ(ReadInvoiceNumberText(host), "1002");
}

TEST_F(ShopFolderTest, AFolderWithoutAShopIsOfferedOneAndAFolderWithSomeFilesIsLeftAsItIs) {
    struct Case {
        const char* What;
        std::function<void()> Prepare;  // in the start folder
        std::string Given;
        // Otherwise "yes:" or "no:" followed by the state line of the question; the part before
        // the colon picks the button.
        std::string Answered;  // "" when no question may come
        bool Opened;
        // "." stands for a folder that was never entered, so the program is still where it
        // started.
        fs::path Entered;             // relative to the start folder
        std::set<std::string> Holds;  // what the shop folder holds afterwards
    };
    // A folder that exists is entered even when the offer is declined, while a missing one is
    // neither made nor entered. One entry under a shop file's name, whatever its capitals and even
    // if it is a directory, is enough to count as a shop: no question comes and no file is added.
    const Case cases[] = {
        {"an empty folder, answered No",
         [] { fs::create_directory("empty"); },
         "empty",
         "no:holds no shop.",
         false,
         "empty",
         {}},
        {"an empty folder, answered Yes", [] { fs::create_directory("empty"); }, "./empty",
         "yes:holds no shop.", true, "empty", SevenFiles},
        {"a missing folder, answered No", [] {}, "missing", "no:does not exist.", false, ".", {}},
        {"a folder with other files only, answered No",
         [] {
             fs::create_directory("other");
             TempShop::WriteFile("other/notes.txt", "x");
             // The extension alone does not make a shop file: this name is not one of the seven,
             // so the offer still comes.
             fs::create_directory("other/spare.pas");
         },
         "other",
         "no:holds no shop.",
         false,
         "other",
         {"notes.txt", "spare.pas"}},
        {"a folder with one shop file, in capitals",
         [] {
             fs::create_directory("old");
             TempShop::WriteFile("old/WIN_F3.PAS", "P1\r\n");
         },
         "old",
         "",
         true,
         "old",
         {"WIN_F3.PAS"}},
        {"a folder whose only shop file is a directory",
         [] { fs::create_directories("odd/mylogo.bmp"); },
         "odd",
         "",
         true,
         "odd",
         {"mylogo.bmp"}},
    };
    for (const Case& c : cases) {
        // Cases reuse folder names and leave the program inside another folder, so each needs a
        // new start folder.
        TempShop start;
        c.Prepare();
        // Works on the text alone, so it also serves a folder that does not exist: "./empty"
        // becomes the start folder followed by "/empty".
        const fs::path folder = (start.Dir() / c.Given).lexically_normal();
        FakeHost host;
        if (!c.Answered.empty()) {
            // Takes what follows the colon: "no:holds no shop." gives "holds no shop.".
            const std::string state = c.Answered.substr(c.Answered.find(':') + 1);
            std::string shown = folder.string();
            if (shown.size() > 1 && shown.back() == '/')
                shown.pop_back();
            auto answer = Message(Question(shown, state.c_str()));
            host.Answer(c.Answered.starts_with("yes") ? answer.Yes() : answer.No());
        }
        EXPECT_EQ(Open(host, c.Given), c.Opened) << c.What;
        // An answer left over would mean that the expected question was never asked.
        EXPECT_TRUE(host.Unused().empty()) << c.What;
        EXPECT_EQ(fs::current_path(), c.Entered == "." ? start.Dir() : start.Dir() / c.Entered)
            << c.What;
        if (c.Entered != ".") {
            EXPECT_EQ(Entries(start.Dir() / c.Entered), c.Holds) << c.What;
        } else {
            // The start folder must still be empty, which shows that a declined offer made neither
            // the folder nor a file.
            EXPECT_EQ(Entries(start.Dir()), c.Holds) << c.What << ": the folder was made";
        }
    }
}

TEST_F(ShopFolderTest, TildeStandsForTheHomeFolder) {
    struct Case {
        const char* Given;
        const char* Expanded;
    };
    // Only a tilde that is the whole path or stands first before a slash is replaced. Another
    // user's "~anna", a tilde further on and "./~" stay as given, and a slash at the end is kept.
    const Case cases[] = {
        {"~", "/home/anna"},
        {"~/", "/home/anna/"},
        {"~/TALLYWICK", "/home/anna/TALLYWICK"},
        {"~anna/shop", "~anna/shop"},
        {"shop/~/x", "shop/~/x"},
        {"/srv/shop", "/srv/shop"},
        {"./~", "./~"},
    };
    for (const Case& c : cases) EXPECT_EQ(ExpandHomeFolder(c.Given, "/home/anna"), c.Expanded);

    const char* saved = std::getenv("HOME");
    // Copied before setenv runs, because the pointer from getenv may no longer hold the old value
    // afterwards.
    const std::string savedHome = saved ? saved : "";
    ASSERT_EQ(::setenv("HOME", start_.Dir().c_str(), 1), 0);
    EXPECT_EQ(UserHomeFolder(), start_.Dir().string());
    FakeHost host;
    host.Answer(Message(Question(start_.Dir() / "TALLYWICK", "does not exist.")).Yes());
    // The outcome is kept and checked only after HOME has its old value back, or is unset again if
    // it had none.
    const bool opened = Open(host, "~/TALLYWICK");
    if (saved)
        ::setenv("HOME", savedHome.c_str(), 1);
    else
        ::unsetenv("HOME");
    EXPECT_TRUE(opened);
    EXPECT_EQ(fs::current_path(), start_.Dir() / "TALLYWICK");
}

TEST_F(ShopFolderTest, ANewShopNeverTouchesAFileThatIsThereAndLeavesNothingHalfMade) {
    struct Case {
        const char* What;
        std::function<void()> Prepare;
        std::set<std::string> Holds;
    };
    // Whatever stands under one of the seven names blocks the making. The dangling link is the
    // subtle case: a test that follows links finds nothing there, yet the link itself must count.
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
        EXPECT_EQ(MakeNewShop(), EEXIST) << c.What;
        // Only the entry that was in the way may remain, so files made before the clash was met
        // must be gone again.
        EXPECT_EQ(Entries(shop.Dir()), c.Holds) << c.What;
    }
    // The table compares names only; this run checks that the bytes of the existing file survive
    // too.
    TempShop shop;
    TempShop::WriteFile("win_f5.pas", "0.0825\r\n");
    MakeNewShop();
    EXPECT_EQ(TempShop::ReadFile("win_f5.pas"), "0.0825\r\n");
    EXPECT_FALSE(TempShop::Exists("elsewhere.bmp"));
}

// The folder cannot be used: a stop box naming it and the reason, then the error number.
TEST_F(ShopFolderTest, AFolderThatCannotBeUsedStopsWithItsErrorNumber) {
    TempShop::WriteFile("plain-file", "x");
    FakeHost host;
    const std::string text = "Cannot open the shop folder\r" +
                             (start_.Dir() / "plain-file").string() + "\r(Not a directory)";
    host.Answer(Message(text).Ok());
    try {
        Open(host, "plain-file");
        // Reached only if Open returns, since the fake host reports the end of the program by
        // throwing ProgramEnded.
        FAIL() << "the program went on";
    } catch (const ProgramEnded& ended) {
        EXPECT_EQ(ended.Code, 3);  // a path that is not there
    }
    EXPECT_EQ(host.Shown().front(),
              "message none stop ok caption=\"TALLYWICK\" text=\"" + fake::Escaped(text) + "\"");
    // A failed opening leaves the working directory where it was.
    EXPECT_EQ(fs::current_path(), start_.Dir());
}

// A user who may not write in the folder (root may write anywhere, so the child drops to
// nobody first): the shop is not made, nothing is left, and the program ends with 5.
TEST_F(ShopFolderTest, AFolderTheUserMayNotWriteInStopsWithError5AndHoldsNothing) {
    fs::create_directory("locked");
    // After the change of user the child must still be able to pass through the start folder to
    // reach the locked one.
    ASSERT_EQ(::chmod(start_.Dir().c_str(), 0755), 0);
    // Mode 0555 lets the folder be entered and listed but takes no new entries, so the failure
    // comes at the making and not at the entering.
    ASSERT_EQ(::chmod("locked", 0555), 0);
    const fs::path locked = start_.Dir() / "locked";
    // Giving up root cannot be undone, so it happens in a child and the test process keeps its
    // rights.
    const pid_t child = ::fork();
    if (child == 0) {
        // Each way to fail has its own exit code: 251 the user could not be changed, 252 another
        // exception, 253 an answer not used, 254 a failed expectation; 0 means that Open returned.
        int code = 250;
        // The group goes first, because after setuid the process no longer has the right to change
        // it.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(251);
        }
        {
            FakeHost host;
            host.Answer(Message(Question(locked, "holds no shop.")).Yes());
            host.Answer(Message("Cannot start a new shop in the folder\r" + locked.string() +
                                "\r(Permission denied)")
                            .Ok());
            try {
                Open(host, "locked");
                code = 0;
            } catch (const ProgramEnded& ended) {
                code = ended.Code;
            } catch (...) {
                code = 252;
            }
            if (!host.Unused().empty())
                code = 253;
        }
        ::_exit(::testing::Test::HasFailure() ? 254 : code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 5);
    EXPECT_TRUE(Entries(locked).empty());
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

// A new shop cut off half made: its marker, some of its files and scratch files of the run
// that was cut off.
void LeaveAHalfMadeShop() {
    TempShop::WriteFile(".tallywick-new-shop", "");
    TempShop::WriteFile("win_f1.pas", "");
    TempShop::WriteFile("win_f2.pas", "1001\r\n");
    // Scratch names come with different numbers and with none, so the clearing cannot depend on
    // the number of the present run.
    TempShop::WriteFile(".win_f3.pas.4242.new", "");
    TempShop::WriteFile(".mylogo.bmp.17.new", "BM");
    TempShop::WriteFile(".win_f5.pas.new", "0");
}

std::string Unfinished(const fs::path& folder) {
    return Question(folder, "holds a new shop that was not finished.");
}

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
        // The helper writes by relative name, so the test steps inside first and back out only
        // where the folder is to be named.
        fs::current_path("half");
        LeaveAHalfMadeShop();
        TempShop::WriteFile("notes.txt", "the user's own");
        const auto before = Entries(".");
        if (c.Given)
            fs::current_path(start.Dir());
        FakeHost host;
        // The full path is expected even when no folder was given and the program was started
        // inside it.
        auto answer = Message(Unfinished(start.Dir() / "half"));
        host.Answer(c.Yes ? answer.Yes() : answer.No());
        ShopLock lock;
        EXPECT_EQ(OpenShopFolder(host, c.Given, lock),
                  c.Yes ? ShopOpening::Opened : ShopOpening::Declined)
            << c.What;
        EXPECT_TRUE(host.Unused().empty()) << c.What;
        EXPECT_EQ(fs::current_path(), start.Dir() / "half") << c.What;
        if (!c.Yes) {
            EXPECT_EQ(Entries("."), before) << c.What;
            continue;
        }
        std::set<std::string> expected = SevenFiles;
        expected.insert("notes.txt");
        EXPECT_EQ(Entries("."), expected) << c.What;
        // Covers the files that were already there as well as those added, so a finished shop
        // equals one made in a single run.
        for (const std::string& name : SevenFiles)
            EXPECT_EQ(TempShop::ReadFile(name), NewShopContents(name)) << c.What << ": " << name;
    }
}

TEST_F(ShopFolderTest, AFolderWithoutTheMarkerKeepsTheMissingFilesQuestionAndIsNotFilledUp) {
    TempShop::WriteFile("win_f1.pas", "");
    // A scratch file without the marker does not make the shop an unfinished one, and it is left
    // lying there.
    TempShop::WriteFile(".win_f3.pas.4242.new", "");
    FakeHost host;
    ShopLock lock;
    EXPECT_EQ(OpenShopFolder(host, std::nullopt, lock), ShopOpening::Opened);
    EXPECT_TRUE(host.Shown().empty());
    EXPECT_EQ(Entries("."), (std::set<std::string>{"win_f1.pas", ".win_f3.pas.4242.new"}));
}

TEST_F(ShopFolderTest, AShopInUseIsNeitherAskedAboutNorMade) {
    for (const char* given : {"empty", "half-made"}) {
        TempShop start;
        fs::create_directory(given);
        // Lives to the end of the loop body, so the shop is still held during the checks below.
        ShopLock other;
        fs::current_path(given);
        if (std::string(given) == "half-made")
            LeaveAHalfMadeShop();
        // Taken before the lock, so the last comparison also shows that holding a shop adds no
        // entry to its folder.
        const auto before = Entries(".");
        // The lock is for the current folder, which is why the test moves inside before this call
        // and out after it.
        ASSERT_TRUE(other.Acquire());
        fs::current_path(start.Dir());
        const fs::path folder = start.Dir() / given;
        FakeHost host;
        host.Answer(
            Message("This shop is already open in another window:\r" + folder.string()).Ok());
        ShopLock lock;
        EXPECT_EQ(OpenShopFolder(host, std::string(given), lock), ShopOpening::InUse) << given;
        // The single box shows that the lock is tried before the offer, for both the empty and the
        // half-made folder.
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
