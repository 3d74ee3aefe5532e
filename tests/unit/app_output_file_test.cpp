// The books modes' output file when the system fails it: a write, the sync or the close of the
// scratch file that fails leaves the old file as it was, no scratch file, and the one line
// "cannot write FILE: <the system's words>"; an interrupted or short write still writes it
// whole, and a folder that cannot be synced does not undo a file already in place. A name from
// the start folder is named from the root. The system's answers for the file under test are
// scripted here; every other file gets the kernel's.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>

#include "app/ModeHost.h"
#include "app/OutputFile.h"
#include "support/TempShop.h"

namespace {

// Descriptors whose file's path begins with this are scripted (empty: none). Plain values:
// the system's calls may come after the program's objects are gone.
char scriptedPath[PATH_MAX] = {};

// The answers of the scripted file's writes, in turn: a positive number writes at most that
// many bytes, 0 writes nothing, a negative one fails with that error. Then the kernel answers.
std::deque<long> writeScript;
// The error of the scripted file's next sync, its next close (after closing, as the system
// does), and the next sync of a folder; 0 for none.
int fileSyncError = 0;
int closeError = 0;
int folderSyncError = 0;

bool IsScripted(int descriptor) {
    if (scriptedPath[0] == '\0' || descriptor < 0)
        return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
    char target[PATH_MAX];
    const ssize_t length = ::readlink(link, target, sizeof target - 1);
    if (length <= 0)
        return false;
    return std::string_view(target, static_cast<std::size_t>(length)).starts_with(scriptedPath);
}

bool IsFolder(int descriptor) {
    struct stat info {};
    return ::fstat(descriptor, &info) == 0 && S_ISDIR(info.st_mode);
}

int Fails(int error) {
    errno = error;
    return -1;
}

}  // namespace

extern "C" ssize_t write(int descriptor, const void* bytes, size_t count) {
    if (!writeScript.empty() && IsScripted(descriptor)) {
        const long answer = writeScript.front();
        writeScript.pop_front();
        if (answer < 0)
            return Fails(static_cast<int>(-answer));
        if (answer == 0)
            return 0;
        if (static_cast<size_t>(answer) < count)
            count = static_cast<size_t>(answer);
    }
    return ::syscall(SYS_write, descriptor, bytes, count);
}

extern "C" int fsync(int descriptor) {
    if (folderSyncError != 0 && IsFolder(descriptor))
        return Fails(std::exchange(folderSyncError, 0));
    if (fileSyncError != 0 && IsScripted(descriptor))
        return Fails(std::exchange(fileSyncError, 0));
    return static_cast<int>(::syscall(SYS_fsync, descriptor));
}

extern "C" int close(int descriptor) {
    const bool failing = closeError != 0 && IsScripted(descriptor);
    const int closed = static_cast<int>(::syscall(SYS_close, descriptor));
    if (closed == 0 && failing)
        return Fails(std::exchange(closeError, 0));
    return closed;
}

namespace tw {
namespace {

using test::TempShop;

constexpr std::string_view OldExport = "an older export\r\n";
constexpr std::string_view NewExport = "invoice,total\r\n41,30.31\r\n42,8.00\r\n";

void Script(const std::string& path, std::deque<long> writes, int fileSync, int close,
            int folderSync) {
    std::snprintf(scriptedPath, sizeof scriptedPath, "%s", path.c_str());
    writeScript = std::move(writes);
    fileSyncError = fileSync;
    closeError = close;
    folderSyncError = folderSync;
}

void StopScript() {
    Script("", {}, 0, 0, 0);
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
        std::string error;
        bool committed = false;
        {
            OutputFile output(host);
            ASSERT_TRUE(output.Open(path)) << c.Name << ": " << output.Error();
            ASSERT_TRUE(output.Write(NewExport)) << c.Name;
            Script(path + ".", c.Writes, c.FileSync, c.Close, c.FolderSync);
            committed = output.Commit();
            error = output.Error();
            StopScript();
        }
        if (c.Said == nullptr) {
            EXPECT_TRUE(committed) << c.Name << ": " << error;
            EXPECT_EQ(error, "") << c.Name;
            EXPECT_EQ(TempShop::ReadFile("books.csv"), NewExport) << c.Name;
        } else {
            EXPECT_FALSE(committed) << c.Name;
            EXPECT_EQ(error, "cannot write " + path + ": " + c.Said) << c.Name;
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
        bool committed = false;
        std::string error;
        {
            OutputFile output(host);
            if (output.Open("-") && output.Write(NewExport)) {
                Script(out, c.Writes, 0, 0, 0);
                committed = output.Commit();
                StopScript();
            }
            error = output.Error();
        }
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
