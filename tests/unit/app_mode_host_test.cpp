// The host of the command-line modes: what the program would show in a box is one line on
// standard error, and a stop ends with exit code 2 after removing the mode's scratch files,
// whatever the stop's own number; an interrupt, a TERM or a HUP removes them too and ends the
// program with that signal, and a signal that was ignored stays ignored.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "books/ModeHost.h"
#include "datafiles/SettingsFiles.h"
#include "support/TempShop.h"

namespace tw {
namespace {

using test::TempShop;

TEST(ModeHost, AMessageIsOneLineAndAQuestionIsAnsweredNo) {
    std::ostringstream err;
    ModeHost host(err);
    EXPECT_EQ(host.MessageBox(Owner::None(), "Runtime error 2 at 0001:0002.", "", MessageIcon::Stop,
                              MessageButtons::Ok),
              MessageResult::Ok);
    EXPECT_EQ(host.MessageBox(Owner::MainWindow(), "Invoice 41 was posted.\rIts copy: none.", "?",
                              MessageIcon::Question, MessageButtons::YesNo),
              MessageResult::No);
    EXPECT_EQ(err.str(),
              "tallywick: Runtime error 2 at 0001:0002.\n"
              "tallywick: Invoice 41 was posted.; Its copy: none.\n");
    EXPECT_EQ(host.PrintSetup(Owner::MainWindow(), "Invoice 7"), nullptr);
    EXPECT_EQ(host.PdfFile("x.pdf", PdfFileKind::Copy, "Invoice 41"), nullptr);
    EXPECT_EQ(OneLine("a\r\rb\r\n"), "a; b");
}

TEST(ModeHost, AFailedFileStepEndsWithCode2AndLeavesNoScratchFile) {
    TempShop shop;
    TempShop::WriteFile("books.csv.partial", "half an export");
    const std::string said = (shop.Dir() / "stderr.txt").string();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::ofstream err(said);
        ModeHost host(err);
        host.RemoveAtStop("books.csv.partial");
        ReadInvoiceNumberText(host);  // there is no "win_f2.pas": the stop with error 2
        _exit(99);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_FALSE(TempShop::Exists("books.csv.partial"));
    const std::string text = TempShop::ReadFile("stderr.txt");
    EXPECT_TRUE(text.starts_with("tallywick: Runtime error 2 at ")) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
}

TEST(ModeHost, AStopSignalRemovesTheScratchFilesStillNamedAndEndsWithThatSignal) {
    struct Case {
        int Signal;
        bool Ignored;  // before the mode names its files, as under nohup
    };
    const Case cases[] = {{SIGINT, false}, {SIGTERM, false}, {SIGHUP, false}, {SIGHUP, true}};
    for (const Case& c : cases) {
        const std::string name = std::string(strsignal(c.Signal)) + (c.Ignored ? ", ignored" : "");
        TempShop shop;
        TempShop::WriteFile("books.csv.XXXXXX", "half an export");
        TempShop::WriteFile("books.csv.committed", "a whole export");
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (c.Ignored)
                ::signal(c.Signal, SIG_IGN);
            std::ostringstream err;
            ModeHost host(err);
            host.RemoveAtStop("books.csv.XXXXXX");
            host.RemoveAtStop("books.csv.committed");
            host.ForgetAtStop("books.csv.committed");
            ::raise(c.Signal);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child) << name;
        if (c.Ignored) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name << ": " << status;
            EXPECT_TRUE(TempShop::Exists("books.csv.XXXXXX")) << name;
        } else {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.Signal)
                << name << ": " << status;
            EXPECT_FALSE(TempShop::Exists("books.csv.XXXXXX")) << name;
        }
        EXPECT_TRUE(TempShop::Exists("books.csv.committed")) << name << ": forgotten, so kept";
    }
}

// A signal that comes between the making of a file and its naming waits for the naming, and
// then removes it.
TEST(ModeHost, AStopSignalWaitsWhileAFileIsMadeAndNamedForRemoval) {
    TempShop shop;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::ostringstream err;
        ModeHost host(err);
        {
            const StopSignalsHeld held;
            TempShop::WriteFile("books.csv.XXXXXX", "half an export");
            ::raise(SIGTERM);
            TempShop::WriteFile("went-on", "");
            host.RemoveAtStop("books.csv.XXXXXX");
        }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_TRUE(TempShop::Exists("went-on"));
    EXPECT_FALSE(TempShop::Exists("books.csv.XXXXXX"));
}

}  // namespace
}  // namespace tw
