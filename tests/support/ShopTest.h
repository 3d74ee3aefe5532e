// What the data-file tests share: a shop directory with a scripted host, the stop message as
// the fake host records it, and running an operation in a child process whose limits or user
// can be changed without touching the test process.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>

#include "model/CurrentInvoice.h"
#include "model/LineItem.h"
#include "platform/fake/FakeHost.h"
#include "support/SampleInvoice.h"
#include "support/TempShop.h"

namespace tw::test {

class ShopTest : public ::testing::Test {
protected:
    TempShop shop;
    fake::FakeHost host;

    static void Write(const std::string& name, std::string_view bytes) {
        TempShop::WriteFile(name, bytes);
    }
    static std::string Read(const std::string& name) { return TempShop::ReadFile(name); }
    static bool Exists(const std::string& name) { return TempShop::Exists(name); }
};

// An invoice of one item for customer A1, numbered 41, as the posting tests post it.
inline CurrentInvoice SmallInvoice() {
    return SampleInvoice().Number("41").Account("A1").Items(
        {{"1", "NUT", "Hex nut", "0.10", "0.00", "0.10", "END"}});
}

// The log line of the run-time stop box.
inline std::string StopLine(const std::string& text) {
    return "message system-modal stop ok caption=\"Error\" text=\"" + text + "\"";
}

// Runs `operation`; the exit code it ended the program with, or -1 when it returned.
inline int EndCode(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const fake::ProgramEnded& ended) {
        return ended.Code;
    }
    return -1;
}

struct ChildOutcome {
    int ExitCode = -1;  // the program's exit code, or -1 when the child did not exit
    std::string Log;    // the host's log lines, one per line
};

// Runs `prepare` and then `operation` in a forked child with its own host, which expects
// the stop box `stopText`. `prepare` returns false when it could not set the child up.
inline ChildOutcome RunInChild(const std::function<bool()>& prepare,
                               const std::function<void(fake::FakeHost&)>& operation,
                               const std::string& stopText) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        ADD_FAILURE() << "pipe failed";
        return {};
    }
    pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        int code = 252;
        std::string log;
        if (!prepare()) {
            log = "child set-up failed\n";
            code = 251;
        } else {
            fake::FakeHost host;
            host.Answer(fake::Message(stopText).Ok());
            try {
                operation(host);
                code = 0;
            } catch (const fake::ProgramEnded& ended) {
                code = ended.Code;
            } catch (...) {
                code = 250;
            }
            for (const std::string& line : host.Log()) log += line + "\n";
        }
        ssize_t ignored = write(pipeEnds[1], log.data(), log.size());
        (void)ignored;
        _exit(code);
    }
    close(pipeEnds[1]);
    ChildOutcome outcome;
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
        outcome.Log.append(buffer, static_cast<std::size_t>(n));
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status))
        outcome.ExitCode = WEXITSTATUS(status);
    return outcome;
}

// For RunInChild: drops root's power to write anywhere (root ignores permission bits), so that
// read-only directories and files refuse the child as they refuse any user.
inline bool BecomeUnprivileged() {
    if (geteuid() != 0)
        return true;
    return setgid(65534) == 0 && setuid(65534) == 0 && geteuid() == 65534;
}

// For RunInChild: a file-size limit makes writes beyond it fail as on a full disk (EFBIG, with
// the signal that would otherwise kill the program ignored).
inline std::function<bool()> FileSizeLimit(rlim_t bytes) {
    return [bytes] {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{bytes, bytes};
        return setrlimit(RLIMIT_FSIZE, &limit) == 0;
    };
}

}  // namespace tw::test
