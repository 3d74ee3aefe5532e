// A shop folder named at start: entered before anything is read, a new empty shop offered where
// there is none, the shop left alone where some files are missing, the home folder's tilde, and
// a clear stop where the folder cannot be used.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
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
#include "platform/HomeFolder.h"
#include "platform/fake/FakeHost.h"
#include "resources/ControlIds.h"
#include "support/AmountPrinting.h"
#include "support/ShopFolderFixture.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using fake::FakeHost;
using fake::Message;
using fake::ProgramEnded;
using test::Entries;
using test::Open;
using test::Question;
using test::SevenFiles;
using test::ShopFolderTest;
using test::TempShop;

// POSIX can read the mask only by setting it, so it is set to 022 for a moment and put back. A
// file made by another thread in between would get the wrong mode.
mode_t CurrentUmask() {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

TEST_F(ShopFolderTest, AMissingFolderAnsweredYesBecomesAnEmptyShopThatWorks) {
    // Neither of the two levels exists, so the parent has to be made as well. The name is given
    // with a slash at its end, while the question shows the full path without one.
    const fs::path target = start_.Dir() / "My Shop" / "TALLYWICK";
    FakeHost host;
    host.Answer(Message(Question(target, "does not exist.")).Yes());
    ASSERT_TRUE(Open(host, "My Shop/TALLYWICK/"));
    EXPECT_EQ(
        host.Shown(),
        (std::vector<std::string>{"message none question yes-no caption=\"New Shop\" text=\"" +
                                  fake::Escaped(Question(target, "does not exist.")) + "\""}));
    EXPECT_EQ(fs::current_path(), target);
    EXPECT_EQ(Entries(target), SevenFiles) << "no scratch file is left behind";
    EXPECT_EQ(Entries(start_.Dir()), (std::set<std::string>{"My Shop"}));

    // The seventh file, the logo, is not in this list; it is checked further down by loading it.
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
        // A new file must have the mode an ordinary create gives it, 0644 under a mask of 022. One
        // made through a private temporary file and then renamed would keep 0600 and lock out
        // other users of the shop.
        EXPECT_EQ(info.st_mode & 07777, 0666 & ~CurrentUmask()) << file.Name;
    }

    // The program then starts on it without a question and finds an empty shop.
    CheckStartupFiles(host);
    // The one box is the question answered above; a second would come from CheckStartupFiles.
    EXPECT_EQ(host.Shown().size(), 1u) << "the start-up check found something missing";
    EXPECT_EQ(ReadInvoiceNumberText(host), "1001");
    EXPECT_EQ(ReadStoredTaxRate(host), Amount());
    EXPECT_FALSE(FindCustomer(host, "A100").Found);
    EXPECT_FALSE(FindProduct(host, "P1").Found);
    // The callback runs for each posted invoice, so a flag still false means there was none.
    bool anyPosted = false;
    ReadPostedInvoices(host, [&anyPosted](const PostedInvoice&) { anyPosted = true; });
    EXPECT_FALSE(anyPosted);
    Logo logo;
    LoadLogo(LogoFileName, logo);
    ASSERT_TRUE(logo.LogoBitmap) << "the new shop's logo does not load";
    EXPECT_EQ(logo.LogoWidth, 1);
    EXPECT_EQ(logo.LogoHeight, 1);
    // Shows that the new number file can be written as well as read: 1001 is stored back as 1002.
    AdvanceInvoiceNumber(host);
    EXPECT_EQ(ReadInvoiceNumberText(host), "1002");
}

TEST_F(ShopFolderTest, AFolderWithoutAShopIsOfferedOneAndAFolderWithSomeFilesIsLeftAsItIs) {
    struct Case {
        const char* What;
        std::function<void()> Prepare;  // in the start folder
        std::string Given;
        // Written as the answer, a colon and the end of the question's first sentence: "no:holds
        // no shop." answers No to a question about a folder that holds no shop.
        std::string Answered;  // "" when no question may come
        bool Opened;
        fs::path Entered;             // relative to the start folder
        std::set<std::string> Holds;  // what the shop folder holds afterwards
    };
    // Answering No differs by case: an existing folder has been entered and stays current, while a
    // missing one is not made and the start folder remains current. One shop file name is enough
    // to count as a shop, whatever its case and even if it belongs to a directory, and such a
    // folder opens without a question.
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
             // Ends in .pas like the shop's files but is not one of their names, so the folder
             // still counts as holding no shop.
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
        TempShop start;
        c.Prepare();
        // The question shows a cleaned path, so "./empty" has to become "empty" under the start
        // folder before the two can match.
        const fs::path folder = (start.Dir() / c.Given).lexically_normal();
        FakeHost host;
        if (!c.Answered.empty()) {
            const std::string state = c.Answered.substr(c.Answered.find(':') + 1);
            std::string shown = folder.string();
            // Normalizing keeps a slash at the end of a path, which the question does not show;
            // the length check leaves the root folder alone.
            if (shown.size() > 1 && shown.back() == '/')
                shown.pop_back();
            auto answer = Message(Question(shown, state.c_str()));
            host.Answer(c.Answered.starts_with("yes") ? answer.Yes() : answer.No());
        }
        EXPECT_EQ(Open(host, c.Given), c.Opened) << c.What;
        // An answer left over means that the expected question never came.
        EXPECT_TRUE(host.Unused().empty()) << c.What;
        // Joining "." to the start folder would give a path that compares unequal to the current
        // one, so that case is compared with the start folder itself.
        EXPECT_EQ(fs::current_path(), c.Entered == "." ? start.Dir() : start.Dir() / c.Entered)
            << c.What;
        if (c.Entered != ".") {
            EXPECT_EQ(Entries(start.Dir() / c.Entered), c.Holds) << c.What;
        } else {
            // Shown by the start folder being still empty, since Holds is {} here.
            EXPECT_EQ(Entries(start.Dir()), c.Holds) << c.What << ": the folder was made";
        }
    }
}

TEST_F(ShopFolderTest, TildeStandsForTheHomeFolder) {
    struct Case {
        const char* Given;
        const char* Expanded;
    };
    // The tilde counts only as the first character and only when it stands alone or a slash
    // follows. ~anna is not looked up as a user's folder, and a slash after the tilde is kept.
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
    // Copied because setenv may overwrite or free the text that getenv points to; afterwards the
    // pointer serves only to tell whether HOME was set at all.
    const std::string savedHome = saved ? saved : "";
    ASSERT_EQ(::setenv("HOME", start_.Dir().c_str(), 1), 0);
    EXPECT_EQ(UserHomeFolder(), start_.Dir().string());
    FakeHost host;
    host.Answer(Message(Question(start_.Dir() / "TALLYWICK", "does not exist.")).Yes());
    // Kept in a variable so that HOME is put back before the checks.
    const bool opened = Open(host, "~/TALLYWICK");
    if (saved)
        ::setenv("HOME", savedHome.c_str(), 1);
    else
        ::unsetenv("HOME");
    EXPECT_TRUE(opened);
    EXPECT_EQ(fs::current_path(), start_.Dir() / "TALLYWICK");
}

// The folder cannot be used: a stop box naming it and the reason, then the error number.
TEST_F(ShopFolderTest, AFolderThatCannotBeUsedStopsWithItsErrorNumber) {
    // A plain file under the given name: it exists, so no new shop is offered, and it cannot be
    // entered.
    TempShop::WriteFile("plain-file", "x");
    FakeHost host;
    const std::string text = "Cannot open the shop folder\r" +
                             (start_.Dir() / "plain-file").string() + "\r(Not a directory)";
    host.Answer(Message(text).Ok());
    // Ending the program reaches the test as a ProgramEnded exception that carries the exit code,
    // so returning from Open at all is the failure.
    try {
        Open(host, "plain-file");
        FAIL() << "the program went on";
    } catch (const ProgramEnded& ended) {
        EXPECT_EQ(ended.Code, 3);  // a path that is not there
    }
    EXPECT_EQ(host.Shown().front(),
              "message none stop ok caption=\"TALLYWICK\" text=\"" + fake::Escaped(text) + "\"");
    // The failed attempt must not leave the process in some other folder.
    EXPECT_EQ(fs::current_path(), start_.Dir());
}

// A user who may not write in the folder (root may write anywhere, so the child drops to
// nobody first): the shop is not made, nothing is left, and the program ends with 5.
TEST_F(ShopFolderTest, AFolderTheUserMayNotWriteInStopsWithError5AndHoldsNothing) {
    fs::create_directory("locked");
    // Lets the unprivileged child pass through the start folder; without this it could be refused
    // there and never reach the locked one.
    ASSERT_EQ(::chmod(start_.Dir().c_str(), 0755), 0);
    // Readable and enterable but not writable, so the folder is entered and found empty, and the
    // failure comes only when the shop is made.
    ASSERT_EQ(::chmod("locked", 0555), 0);
    const fs::path locked = start_.Dir() / "locked";
    // Giving up root cannot be undone, so it happens in a child process; the parent keeps its
    // rights for the checks that follow.
    const pid_t child = ::fork();
    if (child == 0) {
        // The child reports through its exit code: 5 is the expected end, 0 means Open returned,
        // 251 that the rights could not be dropped, 252 another exception, 253 an unused answer
        // and 254 a failed expectation. 250 stays if none of these was set.
        int code = 250;
        // The group goes first, because after setuid the process no longer has the right to change
        // it.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(251);
        }
        {
            // The inner block destroys the host before _exit, which runs no destructors, so a
            // failure recorded while it is destroyed still counts in the code.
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
    // A child killed by a signal has no exit code to read, so this must hold before WEXITSTATUS is
    // used.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 5);
    EXPECT_TRUE(Entries(locked).empty());
}

// A window started while a check or an export reads the shop (they hold it shared) waits for
// it in the box WAIT1 and opens once it is done; one that still reads, or a window that took
// the shop meanwhile, is named for what it is.
TEST_F(ShopFolderTest, AWindowWaitsForAReaderOfItsShopAndIsToldWhoHoldsIt) {
    fs::create_directory("shop");
    // Empty files will do, since the folder only has to pass as a complete shop and raise no
    // question.
    for (const std::string& name : SevenFiles) TempShop::WriteFile("shop/" + name, "");
    const fs::path folder = start_.Dir() / "shop";
    const std::string reading = "A check or an export is reading this shop:\r" + folder.string();
    const std::string open = "This shop is already open in another window:\r" + folder.string();
    // What happens to the holder's lock while the waiting box is up; it has no effect in the case
    // where no box is shown.
    enum class Meanwhile { ReaderEnds, ReaderGoesOn, AWindowTakesIt };
    struct Case {
        std::string Name;
        bool Reader;  // else a window holds the shop
        Meanwhile Then;
        bool Waits;
        std::string Told;  // the "Shop in use" message; empty: the window opens
    };
    // A shared holder is worth waiting for, a window is not, so the last case goes straight to the
    // stop box. In the third case the wait ends with another window in possession, and the message
    // must name that window and not the reader it began with.
    const std::vector<Case> cases = {
        {"a reader that ends while the window waits", true, Meanwhile::ReaderEnds, true, ""},
        {"a reader that goes on reading", true, Meanwhile::ReaderGoesOn, true, reading},
        {"a reader whose end lets another window in", true, Meanwhile::AWindowTakesIt, true, open},
        {"a window", false, Meanwhile::ReaderGoesOn, false, open},
    };
    for (const Case& c : cases) {
        // Separate ShopLock objects shut each other out even within one process, which lets this
        // test play the reader, the other window and the one being started.
        ShopLock holder, window;
        fs::current_path(folder);
        ASSERT_TRUE(holder.Acquire(c.Reader ? ShopLock::Mode::Shared : ShopLock::Mode::Exclusive));
        fs::current_path(start_.Dir());
        FakeHost host;
        // Runs inside OpenShopFolder at the moment the waiting box opens, after the first try for
        // the lock has failed and before the next, so each case changes the holder exactly during
        // the wait.
        host.OnModeless([&](const std::string& name) {
            EXPECT_EQ(name, WaitingTemplateName) << c.Name;
            if (c.Then == Meanwhile::ReaderGoesOn)
                return;
            holder.Release();
            if (c.Then == Meanwhile::AWindowTakesIt) {
                // Acquire works on the current folder, and OpenShopFolder may be in any folder
                // when it calls back, so the shop is entered explicitly.
                fs::current_path(folder);
                EXPECT_TRUE(window.Acquire()) << c.Name;
            }
        });
        // The order counts: the waiting box has to be gone before the stop box appears, and a
        // window that opens shows no message.
        std::vector<std::string> log;
        if (c.Waits)
            log = {"modeless WAIT1 owner=none", "modeless-destroyed WAIT1"};
        if (!c.Told.empty()) {
            host.Answer(Message(c.Told).Ok());
            log.push_back("message none stop ok caption=\"Shop in use\" text=\"" +
                          fake::Escaped(c.Told) + "\"");
        }
        // With a wait of zero a reader that goes on is given up without slowing the test, yet the
        // lock is still tried once more after the box is up, or the first case could not open.
        ShopLock lock;
        const ShopOpening opening =
            OpenShopFolder(host, "shop", lock, std::chrono::milliseconds(0));
        EXPECT_EQ(opening, c.Told.empty() ? ShopOpening::Opened : ShopOpening::InUse) << c.Name;
        EXPECT_EQ(host.Log(), log) << c.Name;
        // A window that opened leaves the process inside the shop, so the start folder is made
        // current again for what follows.
        fs::current_path(start_.Dir());
    }
}

}  // namespace
}  // namespace tw
