// The scripted system answers the failure tests rely on: answers in turn and then the kernel's,
// an answer for every call, a rule that only watches, a failed close that still closes, a
// rename that fails and moves nothing, and no script: the kernel answers everything.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "support/SystemCallScript.h"
#include "support/TempShop.h"

namespace tw {
namespace {

using test::OnDescriptor;
using test::PathEndsWith;
using test::SystemCall;
using test::SystemCallScript;
using test::TempShop;

// O_EXCL makes the call fail with -1 if the name already exists, so a test never writes into an
// older file by mistake.
int OpenNew(const char* name) {
    return ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
}

TEST(SystemCallScript, AnswersInTurnThenTheKernelAnswersAgain) {
    TempShop shop;
    const int file = OpenNew("win_f1.pas");
    ASSERT_GE(file, 0);
    {
        // The inner block limits the life of this script; the fsync after it has to reach the
        // kernel.
        SystemCallScript script;
        // A positive answer caps the bytes written, 0 writes none, and a negative one gives -1
        // with that errno. Here "A1" is written, then nothing, then EIO, and the fourth call adds
        // "\r\n", which makes the "A1\r\n" read back below.
        const int writes = script.Answer(SystemCall::Write, OnDescriptor(file), {2, 0, -EIO});
        EXPECT_EQ(::write(file, "A1\r\n", 4), 2) << "at most two bytes";
        EXPECT_EQ(::write(file, "\r\n", 2), 0) << "nothing";
        errno = 0;
        EXPECT_EQ(::write(file, "\r\n", 2), -1);
        EXPECT_EQ(errno, EIO);
        EXPECT_EQ(script.Unused(writes), 0u);
        EXPECT_EQ(::write(file, "\r\n", 2), 2) << "the kernel's answer once the script is used";
        // Counts the calls that matched the rule, not the answers used: three scripted ones and
        // the one the kernel answered.
        EXPECT_EQ(script.TakenCount(writes), 4);
        const int always = script.AnswerAlways(SystemCall::Fsync, OnDescriptor(file), -ENOSPC);
        for (int time = 0; time < 3; ++time) EXPECT_EQ(::fsync(file), -1) << time;
        EXPECT_EQ(script.TakenCount(always), 3);
        EXPECT_EQ(script.Unused(always), 0u) << "an answer for every call is never used up";
    }
    EXPECT_EQ(::fsync(file), 0) << "no script, no answers";
    EXPECT_EQ(TempShop::ReadFile("win_f1.pas"), "A1\r\n");
    SystemCallScript script;
    // close receives only a descriptor, yet the rule matches on the path of the file behind it.
    const int closes = script.Answer(SystemCall::Close, PathEndsWith("/win_f1.pas"), {-EIO});
    EXPECT_EQ(::close(file), -1);
    // F_GETFD fails on a descriptor that is no longer open, so the test must not close it a second
    // time.
    EXPECT_EQ(::fcntl(file, F_GETFD), -1) << "a failed close closes all the same";
    ASSERT_EQ(script.TakenCount(closes), 1);
    EXPECT_TRUE(script.Taken(closes)[0].Path.ends_with("/win_f1.pas"));
    EXPECT_FALSE(script.Taken(closes)[0].Folder);
}

TEST(SystemCallScript, AFailedRenameMovesNothingAndAWatchOnlyNotes) {
    TempShop shop;
    TempShop::WriteFile("spare.pas", "new\r\n");
    TempShop::WriteFile("win_f2.pas", "old\r\n");
    SystemCallScript script;
    // The watch is set first and matches the same calls as the rule after it, but takes no answer
    // from it: both count two renames.
    const int watch = script.Watch(SystemCall::Rename, test::AnyCall());
    // Matches on the old name. The single EXDEV is used by the first rename, so the second one
    // really replaces win_f2.pas.
    const int renames = script.Answer(SystemCall::Rename, PathEndsWith("spare.pas"), {-EXDEV});
    errno = 0;
    EXPECT_EQ(std::rename("spare.pas", "win_f2.pas"), -1);
    EXPECT_EQ(errno, EXDEV);
    EXPECT_EQ(TempShop::ReadFile("win_f2.pas"), "old\r\n");
    EXPECT_EQ(std::rename("spare.pas", "win_f2.pas"), 0) << "the kernel's answer";
    EXPECT_EQ(TempShop::ReadFile("win_f2.pas"), "new\r\n");
    EXPECT_FALSE(TempShop::Exists("spare.pas"));
    EXPECT_EQ(script.TakenCount(renames), 2);
    ASSERT_EQ(script.TakenCount(watch), 2);
    EXPECT_EQ(script.Taken(watch)[0].Path, "spare.pas");
    // Drops the noted calls, so the count starts again from zero while the script is still alive.
    script.ForgetTaken();
    EXPECT_EQ(script.TakenCount(watch), 0);
}

}  // namespace
}  // namespace tw
