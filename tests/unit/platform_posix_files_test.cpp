// The POSIX layer under the shop's files on its own: a write of everything through short,
// interrupted, empty and failed writes (the writes of one descriptor are answered by a script
// here, the kernel's writes through a pipe and /dev/full), the one rule of a folder's sync, the
// descriptor that closes itself once, and the open that takes only a regular file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <string>
#include <thread>
#include <vector>

#include "platform/PosixFiles.h"
#include "support/ErrorPrinting.h"
#include "support/SystemCallScript.h"
#include "support/TempShop.h"

namespace tw {
namespace {

using test::AnyCall;
using test::OnDescriptor;
using test::SystemCall;
using test::SystemCallScript;
using test::TempShop;

bool IsOpen(int descriptor) {
    return ::fcntl(descriptor, F_GETFD) != -1;
}

struct WriteCase {
    const char* What;
    std::deque<long> Script;
    int Result;
    std::string Written;  // what the file holds afterwards
    int Writes;           // how many writes were made
};

TEST(WriteAll, WritesEverythingThroughShortAndInterruptedWritesAndStopsAtAFailure) {
    const std::string bytes = "A1\r\nAcme\r\n";  // 10 bytes
    const std::vector<WriteCase> cases = {
        {"one write", {}, 0, bytes, 1},
        {"short writes", {3, 1, 4}, 0, bytes, 4},
        {"one byte at a time", std::deque<long>(10, 1), 0, bytes, 10},
        {"interrupted before any byte", {-EINTR, -EINTR}, 0, bytes, 3},
        {"interrupted after a short write", {6, -EINTR}, 0, bytes, 3},
        {"a write that writes nothing is a full disk", {4, 0}, ENOSPC, "A1\r\n", 2},
        {"a full disk", {-ENOSPC}, ENOSPC, "", 1},
        {"an error of the disk after a short write", {5, -EIO}, EIO, "A1\r\nA", 2},
        {"too large a file", {-EFBIG}, EFBIG, "", 1},
    };
    for (const WriteCase& c : cases) {
        TempShop shop;
        FileDescriptor file(::open("win_f1.pas", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        ASSERT_TRUE(file.Valid()) << c.What;
        SystemCallScript script;
        const int writes = script.Answer(SystemCall::Write, OnDescriptor(file.Get()), c.Script);
        EXPECT_EQ(WriteAll(file.Get(), bytes), SystemError::Of(c.Result)) << c.What;
        EXPECT_EQ(script.TakenCount(writes), c.Writes) << c.What;
        EXPECT_EQ(script.Unused(writes), 0u) << c.What << ": not every answer was asked for";
        EXPECT_EQ(TempShop::ReadFile("win_f1.pas"), c.Written) << c.What;
    }
}

TEST(WriteAll, NothingToWriteMakesNoWrite) {
    TempShop shop;
    FileDescriptor file(::open("win_f4.pas", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    ASSERT_TRUE(file.Valid());
    SystemCallScript script;
    // Were it asked, the empty write would read as a full disk.
    const int writes = script.Answer(SystemCall::Write, OnDescriptor(file.Get()), {0});
    EXPECT_TRUE(WriteAll(file.Get(), "").Ok());
    EXPECT_EQ(script.TakenCount(writes), 0);
}

TEST(WriteAll, TheKernelsAnswersReachTheCaller) {
    // More than a pipe holds, read by another thread as it comes.
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    FileDescriptor reader(ends[0]);
    FileDescriptor writer(ends[1]);
    std::string bytes;
    for (int i = 0; bytes.size() < 1024 * 1024; ++i)
        bytes += "RECORD " + std::to_string(i) + "\r\n";
    std::string received;
    std::thread reading([&] {
        char buffer[4096];
        ssize_t got;
        while ((got = ::read(reader.Get(), buffer, sizeof buffer)) > 0)
            received.append(buffer, static_cast<size_t>(got));
    });
    const SystemError piped = WriteAll(writer.Get(), bytes);
    writer = FileDescriptor();
    reading.join();
    EXPECT_TRUE(piped.Ok()) << ::testing::PrintToString(piped);
    EXPECT_TRUE(received == bytes) << received.size() << " of " << bytes.size() << " bytes";

    FileDescriptor full(::open("/dev/full", O_WRONLY | O_CLOEXEC));
    ASSERT_TRUE(full.Valid()) << "the test needs /dev/full";
    EXPECT_EQ(WriteAll(full.Get(), "1001\r\n"), SystemError::Of(ENOSPC));

    FileDescriptor readOnly(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(readOnly.Valid());
    EXPECT_EQ(WriteAll(readOnly.Get(), "1001\r\n"), SystemError::Of(EBADF));
}

struct SyncCase {
    int Answer;  // what the system's sync answers
    int Result;  // what SyncFolder gives
};

TEST(SyncFolder, AFileSystemThatCannotSyncFoldersCountsAsSyncedAndEveryOtherErrorIsReported) {
    TempShop shop;
    const std::vector<SyncCase> cases = {
        {0, 0}, {EINVAL, 0}, {EROFS, 0}, {EIO, EIO}, {ENOSPC, ENOSPC}, {EDQUOT, EDQUOT},
    };
    FileDescriptor folder(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(folder.Valid());
    for (const SyncCase& c : cases) {
        for (const bool byPath : {false, true}) {
            SystemCallScript script;
            const int sync = script.Answer(SystemCall::Fsync, AnyCall(), {-c.Answer});
            EXPECT_EQ(byPath ? SyncFolder(std::string(".")) : SyncFolder(folder.Get()),
                      SystemError::Of(c.Result))
                << "the sync answered " << c.Answer << (byPath ? ", by path" : ", open folder");
            EXPECT_EQ(script.Unused(sync), 0u) << "the sync was not asked";
        }
    }
    // A folder that cannot be opened is not synced.
    EXPECT_EQ(SyncFolder(std::string("backups")), SystemError::Of(ENOENT));
    TempShop::WriteFile("win_f2.pas", "1001\r\n");
    EXPECT_EQ(SyncFolder(std::string("win_f2.pas")), SystemError::Of(ENOTDIR));
    EXPECT_EQ(SyncFolder(std::string("win_f2.pas/backups")), SystemError::Of(ENOTDIR));
}

TEST(SyncFile, EveryErrorOfAFilesSyncIsReported) {
    TempShop shop;
    FileDescriptor file(::open("win_f5.pas", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    ASSERT_TRUE(file.Valid());
    EXPECT_TRUE(SyncFile(file.Get()).Ok());
    // Unlike a folder's, a file's contents must reach the disk: no error is passed over.
    for (const int answer : {EINVAL, EROFS, EIO}) {
        SystemCallScript script;
        const int sync = script.Answer(SystemCall::Fsync, AnyCall(), {-answer});
        EXPECT_EQ(SyncFile(file.Get()), SystemError::Of(answer));
        EXPECT_EQ(script.Unused(sync), 0u) << "the sync was not asked";
    }
    EXPECT_EQ(SyncFile(-1), SystemError::Of(EBADF));
}

// How often `descriptor` was closed, by the closes a Watch rule noted.
int Closes(const SystemCallScript& script, int closes, int descriptor) {
    int count = 0;
    for (const test::CallSite& site : script.Taken(closes))
        if (site.Descriptor == descriptor)
            ++count;
    return count;
}

// A descriptor of its own for each case.
FileDescriptor OpenNull() {
    FileDescriptor file(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    EXPECT_TRUE(file.Valid());
    return file;
}

TEST(FileDescriptor, ClosesItsDescriptorOnceWhereverItGoes) {
    SystemCallScript script;
    const int closes = script.Watch(SystemCall::Close, AnyCall());
    int number;
    {
        FileDescriptor file = OpenNull();
        number = file.Get();
        script.ForgetTaken();
        EXPECT_TRUE(IsOpen(number));
    }
    EXPECT_FALSE(IsOpen(number)) << "not closed when it went";
    EXPECT_EQ(Closes(script, closes, number), 1);

    // Moved: the new owner closes it, the old one never.
    {
        FileDescriptor first = OpenNull();
        number = first.Get();
        script.ForgetTaken();
        FileDescriptor second(std::move(first));
        EXPECT_FALSE(first.Valid());
        EXPECT_EQ(second.Get(), number);
        FileDescriptor third;
        third = std::move(second);
        EXPECT_FALSE(second.Valid());
        EXPECT_EQ(third.Get(), number);
        EXPECT_TRUE(IsOpen(number));
        EXPECT_EQ(Closes(script, closes, number), 0);
    }
    EXPECT_FALSE(IsOpen(number));
    EXPECT_EQ(Closes(script, closes, number), 1);

    // Given another descriptor, it closes the one it held; given itself, it keeps it.
    {
        FileDescriptor held = OpenNull();
        FileDescriptor other = OpenNull();
        const int heldNumber = held.Get();
        const int otherNumber = other.Get();
        script.ForgetTaken();
        held = std::move(other);
        EXPECT_FALSE(IsOpen(heldNumber));
        EXPECT_EQ(Closes(script, closes, heldNumber), 1);
        EXPECT_EQ(held.Get(), otherNumber);
        FileDescriptor& same = held;
        held = std::move(same);
        EXPECT_EQ(held.Get(), otherNumber);
        EXPECT_TRUE(IsOpen(otherNumber));
    }

    // Released, it is the caller's.
    {
        FileDescriptor file = OpenNull();
        number = file.Release();
        EXPECT_FALSE(file.Valid());
    }
    EXPECT_TRUE(IsOpen(number));
    EXPECT_TRUE(FileDescriptor(number).Close().Ok());
}

TEST(FileDescriptor, CloseGivesTheSystemsAnswerAndTheDescriptorIsGoneEitherWay) {
    SystemCallScript script;
    const int closes = script.Watch(SystemCall::Close, AnyCall());
    FileDescriptor file = OpenNull();
    int number = file.Get();
    script.ForgetTaken();
    EXPECT_TRUE(file.Close().Ok());
    EXPECT_FALSE(file.Valid());
    EXPECT_FALSE(IsOpen(number));
    EXPECT_TRUE(file.Close().Ok()) << "a second close";
    EXPECT_EQ(Closes(script, closes, number), 1);

    // A close that reports a late write error (as some file systems do) still closes.
    {
        FileDescriptor failing = OpenNull();
        number = failing.Get();
        script.ForgetTaken();
        script.Answer(SystemCall::Close, OnDescriptor(number), {-EIO});
        EXPECT_EQ(failing.Close(), SystemError::Of(EIO));
        EXPECT_FALSE(failing.Valid());
        EXPECT_FALSE(IsOpen(number));
    }
    EXPECT_EQ(Closes(script, closes, number), 1) << "closed again after a failed close";
}

struct OpenCase {
    const char* What;
    std::string Path;
    int Flags;
    SystemError Result;
};

TEST(OpenRegularFile, TakesARegularFileOnlyAndNeverWaits) {
    TempShop shop;
    TempShop::WriteFile("win_f3.pas", "NUT\r\n");
    ASSERT_EQ(::mkdir("backups", 0700), 0);
    ASSERT_EQ(::mkfifo("win_f6.pas", 0600), 0);
    ASSERT_EQ(::symlink("win_f3.pas", "linked.pas"), 0);
    const std::vector<OpenCase> cases = {
        {"a regular file", "win_f3.pas", O_RDONLY, {}},
        {"a regular file for appending", "win_f3.pas", O_RDWR | O_APPEND, {}},
        {"a link to a regular file", "linked.pas", O_RDONLY, {}},
        {"a new file", "win_f4.pas", O_WRONLY | O_CREAT | O_EXCL, {}},
        {"a missing file", "win_f1.pas", O_RDONLY, SystemError::Of(ENOENT)},
        {"a folder", "backups", O_RDONLY, SystemError::Of(EISDIR)},
        {"a pipe to read", "win_f6.pas", O_RDONLY, SystemError::NotRegular()},
        {"a pipe without a reader to write", "win_f6.pas", O_WRONLY, SystemError::NotRegular()},
        {"a device", "/dev/null", O_RDWR, SystemError::NotRegular()},
    };
    for (const OpenCase& c : cases) {
        const OpenedFile opened = OpenRegularFile(c.Path, c.Flags);
        const FileDescriptor& file = opened.File;
        EXPECT_EQ(opened.Error, c.Result) << c.What;
        EXPECT_EQ(file.Valid(), c.Result.Ok()) << c.What;
        if (file.Valid()) {
            EXPECT_TRUE(S_ISREG(opened.Info.st_mode)) << c.What;
            // Reads and writes of the file itself wait as usual.
            EXPECT_EQ(::fcntl(file.Get(), F_GETFL) & O_NONBLOCK, 0) << c.What;
            EXPECT_NE(::fcntl(file.Get(), F_GETFD) & FD_CLOEXEC, 0) << c.What;
        }
    }
}

}  // namespace
}  // namespace tw
