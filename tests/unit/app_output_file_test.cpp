// The books modes' output file when the system fails it: a write, the sync or the close of the
// scratch file that fails leaves the old file as it was, no scratch file, and the one line
// "cannot write FILE: <the system's words>"; an interrupted or short write still writes it
// whole, and a folder that cannot be synced does not undo a file already in place. A name from
// the start folder is named from the root. The system's answers for the file under test are
// scripted here; every other file gets the kernel's.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>

#include "books/ModeHost.h"
#include "books/OutputFile.h"
#include "support/ErrorPrinting.h"
#include "support/SystemCallScript.h"
#include "support/TempShop.h"

namespace tw {
namespace {

using test::AnyFolder;
using test::PathBeginsWith;
using test::SystemCall;
using test::SystemCallScript;
using test::TempShop;

constexpr std::string_view OldExport = "an older export\r\n";
constexpr std::string_view NewExport = "invoice,total\r\n41,30.31\r\n42,8.00\r\n";

// The answers of the file whose path begins with `path` (the scratch file beside it): its
// writes in turn, then its sync and its close (0: the kernel's), and the next sync of a folder.
void Script(SystemCallScript& script, const std::string& path, std::deque<long> writes,
            int fileSync, int close, int folderSync) {
    script.Answer(SystemCall::Write, PathBeginsWith(path), std::move(writes));
    if (fileSync != 0)
        script.Answer(SystemCall::Fsync, PathBeginsWith(path), {-fileSync});
    if (close != 0)
        script.Answer(SystemCall::Close, PathBeginsWith(path), {-close});
    if (folderSync != 0)
        script.Answer(SystemCall::Fsync, AnyFolder(), {-folderSync});
}

bool NoScratchFileIsLeft(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("books.csv."))
            return false;
    return true;
}

TEST(OutputFile, ASystemFailureLeavesTheOldFileAndSaysWhyWhileAnInterruptedWriteStillWrites) {
    struct Case {
        const char* Name;
        std::deque<long> Writes;
        int FileSync;
        int Close;
        int FolderSync;
        const char* Said;  // after "cannot write FILE: "; nullptr when the file is written
    };
    const Case cases[] = {
        {"a full disk", {-ENOSPC}, 0, 0, 0, "No space left on device"},
        {"a write that writes nothing", {0}, 0, 0, 0, "No space left on device"},
        {"an I/O error after a short write", {5, -EIO}, 0, 0, 0, "Input/output error"},
        {"a file too large", {-EFBIG}, 0, 0, 0, "File too large"},
        {"a failed sync", {}, EIO, 0, 0, "Input/output error"},
        {"a sync on a full disk", {}, ENOSPC, 0, 0, "No space left on device"},
        {"a failed close", {}, 0, EIO, 0, "Input/output error"},
        {"interrupted writes and short ones", {-EINTR, 3, -EINTR, 1, 7}, 0, 0, 0, nullptr},
        {"a folder that cannot be synced", {}, 0, 0, EIO, nullptr},
    };
    for (const Case& c : cases) {
        TempShop shop;
        TempShop::WriteFile("books.csv", std::string(OldExport));
        const std::filesystem::path folder = std::filesystem::canonical(shop.Dir());
        const std::string path = (folder / "books.csv").string();
        std::ostringstream err;
        ModeHost host(err);
        std::optional<Failure> committed;
        {
            OutputFile output(host);
            ASSERT_EQ(output.Open(path), std::nullopt) << c.Name;
            ASSERT_EQ(output.Write(NewExport), std::nullopt) << c.Name;
            SystemCallScript script;
            Script(script, path + ".", c.Writes, c.FileSync, c.Close, c.FolderSync);
            committed = output.Commit();
            if (committed) {
                EXPECT_EQ(output.Write(NewExport), committed) << c.Name << ": the failure stays";
                EXPECT_EQ(output.Commit(), committed) << c.Name << ": the failure stays";
            }
        }
        if (c.Said == nullptr) {
            EXPECT_EQ(committed, std::nullopt) << c.Name;
            EXPECT_EQ(TempShop::ReadFile("books.csv"), NewExport) << c.Name;
        } else {
            EXPECT_EQ(committed, Failure{"cannot write " + path + ": " + c.Said}) << c.Name;
            EXPECT_EQ(TempShop::ReadFile("books.csv"), OldExport) << c.Name;
        }
        EXPECT_TRUE(NoScratchFileIsLeft(folder)) << c.Name;
        EXPECT_EQ(err.str(), "") << c.Name << ": the file itself says nothing";
    }
}

// Standard output gets the bytes as they are, with no scratch file, and a failed write there
// names standard output.
TEST(OutputFile, StandardOutputIsWrittenAsItComesAndAFailedWriteNamesIt) {
    TempShop shop;
    const std::string out = (std::filesystem::canonical(shop.Dir()) / "out.txt").string();
    struct Case {
        std::deque<long> Writes;
        bool Commits;
        std::string Error;
        std::string Arrived;
    };
    const Case cases[] = {
        {{-EINTR, 4}, true, "", std::string(NewExport)},
        {{4, -EPIPE},
         false,
         "cannot write to standard output: Broken pipe",
         std::string(NewExport.substr(0, 4))},
        {{0}, false, "cannot write to standard output: No space left on device", ""},
    };
    for (const Case& c : cases) {
        std::fflush(stdout);
        const int saved = ::dup(STDOUT_FILENO);
        ASSERT_GE(saved, 0);
        const int file = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(file, 0);
        ASSERT_EQ(::dup2(file, STDOUT_FILENO), STDOUT_FILENO);
        ::close(file);
        std::ostringstream err;
        ModeHost host(err);
        std::optional<Failure> failed;
        {
            OutputFile output(host);
            failed = output.Open("-");
            if (!failed)
                failed = output.Write(NewExport);
            if (!failed) {
                SystemCallScript script;
                Script(script, out, c.Writes, 0, 0, 0);
                failed = output.Commit();
            }
        }
        const bool committed = !failed;
        const std::string error = failed ? failed->Text : "";
        const bool stillOpen = ::fcntl(STDOUT_FILENO, F_GETFD) != -1;
        ASSERT_EQ(::dup2(saved, STDOUT_FILENO), STDOUT_FILENO);
        ::close(saved);
        EXPECT_EQ(committed, c.Commits) << c.Error;
        EXPECT_EQ(error, c.Error);
        EXPECT_EQ(TempShop::ReadFile("out.txt"), c.Arrived) << c.Error;
        EXPECT_TRUE(stillOpen) << "standard output is not the file's to close";
    }
}

TEST(OutputFile, ANameFromTheStartFolderIsNamedFromTheRootWithOneSlashBetween) {
    const std::filesystem::path before = std::filesystem::current_path();
    ASSERT_EQ(::chdir("/"), 0);
    EXPECT_EQ(FromStartFolder("tmp/books.csv"), "/tmp/books.csv");
    ASSERT_EQ(::chdir("/usr"), 0);
    EXPECT_EQ(FromStartFolder("books.csv"), "/usr/books.csv");
    EXPECT_EQ(FromStartFolder("/srv/books.csv"), "/srv/books.csv");
    EXPECT_EQ(FromStartFolder("-"), "-");
    std::filesystem::current_path(before);
}

}  // namespace
}  // namespace tw
