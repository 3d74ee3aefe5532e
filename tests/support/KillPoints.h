// The kill-point driver of the crash-safety tests: it runs an operation in a child process that
// is killed with SIGKILL at one of its file steps, and tells which steps the operation took.
//
// The steps are counted in the child itself: this header defines the system calls that the
// data files write with (open, write, fsync, close, rename, ftruncate, fchmod, unlink, linkat
// and mkdir for the backups, and renameat2 for a new shop), and the program's code, linked into it,
// calls these definitions, which pass each call on to the kernel and may end the process right
// before it (or, for a write, in its middle: one byte, half or all but one of its bytes written, as
// a crash of the machine could leave them). A kill leaves what the kernel was given; what a power
// cut leaves also depends on the syncs, which these tests cannot observe.
//
// Because it defines those calls, one file of a test program includes it, and its helpers are
// that file's own.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <functional>
#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "platform/fake/FakeHost.h"

namespace {

constexpr int MostSteps = 1024;

// Written by the child while it runs, read by the parent after it ended, however it ended.
struct StepLog {
    int Steps = 0;
    char Kinds[MostSteps][12] = {};
};

// Where inside a write the child dies: before it, or after some of its bytes.
enum class Cut { None, FirstByte, Half, AllButLastByte };

struct KillPlan {
    bool Armed = false;  // only in a child that runs an operation
    int KillAt = 0;      // the 1-based step at which the child dies; 0: never
    Cut WriteCut = Cut::None;
};

StepLog* stepLog = nullptr;
KillPlan plan;

// True when the process is to die at this step.
inline bool StepBegins(const char* kind) {
    if (!plan.Armed || stepLog == nullptr)
        return false;
    int step = ++stepLog->Steps;
    if (step <= MostSteps)
        std::snprintf(stepLog->Kinds[step - 1], sizeof stepLog->Kinds[0], "%s", kind);
    return step == plan.KillAt;
}

inline void Die() {
    ::raise(SIGKILL);
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list arguments;
        va_start(arguments, flags);
        mode = static_cast<mode_t>(va_arg(arguments, int));
        va_end(arguments);
    }
    if (StepBegins("open"))
        Die();
    return static_cast<int>(::syscall(SYS_openat, AT_FDCWD, path, flags, mode));
}

ssize_t write(int descriptor, const void* bytes, size_t count) {
    if (StepBegins("write")) {
        std::size_t part = plan.WriteCut == Cut::FirstByte        ? 1
                           : plan.WriteCut == Cut::Half           ? count / 2
                           : plan.WriteCut == Cut::AllButLastByte ? count - 1
                                                                  : 0;
        if (part > 0 && part < count)
            ::syscall(SYS_write, descriptor, bytes, part);
        Die();
    }
    return ::syscall(SYS_write, descriptor, bytes, count);
}

int fsync(int descriptor) {
    if (StepBegins("fsync"))
        Die();
    return static_cast<int>(::syscall(SYS_fsync, descriptor));
}

int close(int descriptor) {
    if (StepBegins("close"))
        Die();
    return static_cast<int>(::syscall(SYS_close, descriptor));
}

int rename(const char* from, const char* to) noexcept {
    if (StepBegins("rename"))
        Die();
#ifdef SYS_renameat
    return static_cast<int>(::syscall(SYS_renameat, AT_FDCWD, from, AT_FDCWD, to));
#else
    return static_cast<int>(::syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, 0));
#endif
}

int ftruncate(int descriptor, off_t length) noexcept {
    if (StepBegins("ftruncate"))
        Die();
    return static_cast<int>(::syscall(SYS_ftruncate, descriptor, length));
}

int fchmod(int descriptor, mode_t mode) noexcept {
    if (StepBegins("fchmod"))
        Die();
    return static_cast<int>(::syscall(SYS_fchmod, descriptor, mode));
}

int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) noexcept {
    if (StepBegins("linkat"))
        Die();
    return static_cast<int>(::syscall(SYS_linkat, fromFolder, from, toFolder, to, flags));
}

int mkdir(const char* path, mode_t mode) noexcept {
    if (StepBegins("mkdir"))
        Die();
    return static_cast<int>(::syscall(SYS_mkdirat, AT_FDCWD, path, mode));
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to,
              unsigned int flags) noexcept {
    if (StepBegins("renameat2"))
        Die();
    return static_cast<int>(::syscall(SYS_renameat2, fromFolder, from, toFolder, to, flags));
}

int unlink(const char* path) noexcept {
    if (StepBegins("unlink"))
        Die();
    return static_cast<int>(::syscall(SYS_unlinkat, AT_FDCWD, path, 0));
}

}  // extern "C"

namespace tw {
namespace {

// The files of a shop that the checks look at after a kill.
const char* const ShopFiles[] = {"win_f1.pas", "win_f2.pas", "win_f3.pas", "win_f4.pas",
                                 "win_f5.pas", "win_f6.pas", "mylogo.bmp"};

struct Operation {
    const char* Name;
    std::function<void(fake::FakeHost&)> Run;
    std::vector<std::string> Replaced;  // whole files that the operation replaces
    std::vector<std::string> Appended;  // files that the operation appends to
};

inline void PrintTo(const Operation& operation, std::ostream* out) {
    *out << operation.Name;
}

struct KillPoint {
    int Step = 0;  // 0: no kill, the operation runs to its end
    Cut WriteCut = Cut::None;
};

inline std::string Describe(const KillPoint& point, const StepLog& log) {
    if (point.Step == 0)
        return "no kill";
    std::string kind = point.Step <= MostSteps ? log.Kinds[point.Step - 1] : "?";
    const char* const where[] = {"before", "after the first byte of", "after half of",
                                 "before the last byte of"};
    return std::string(where[static_cast<int>(point.WriteCut)]) + " step " +
           std::to_string(point.Step) + " (" + kind + ")";
}

// Runs `operation` in a child with `point` armed; true when it ended as the point says (killed,
// or exited normally without a kill).
inline bool RunInChild(const Operation& operation, const KillPoint& point, std::string& trouble) {
    stepLog->Steps = 0;
    std::fflush(nullptr);
    pid_t child = ::fork();
    if (child < 0) {
        trouble = "fork failed";
        return false;
    }
    if (child == 0) {
        plan = KillPlan{true, point.Step, point.WriteCut};
        int code = 0;
        try {
            fake::FakeHost host;
            operation.Run(host);
            if (!host.Unused().empty())
                code = 4;
        } catch (...) {
            code = 3;  // a stop, or an unexpected dialog
        }
        plan.Armed = false;
        ::_exit(code);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) {
        trouble = "waitpid failed";
        return false;
    }
    if (point.Step == 0) {
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
            return true;
        trouble = "the uninterrupted operation did not end normally (status " +
                  std::to_string(status) + ")";
        return false;
    }
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        return true;
    trouble = "the child was not killed at its step (status " + std::to_string(status) + ")";
    return false;
}

// The step log lies in memory shared with the children, which write it as they go.
template <typename Base>
class WithStepLog : public Base {
protected:
    static void SetUpTestSuite() {
        void* shared = ::mmap(nullptr, sizeof(StepLog), PROT_READ | PROT_WRITE,
                              MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(shared, MAP_FAILED);
        stepLog = new (shared) StepLog();
    }
    static void TearDownTestSuite() {
        ::munmap(stepLog, sizeof(StepLog));
        stepLog = nullptr;
    }
};

}  // namespace
}  // namespace tw
