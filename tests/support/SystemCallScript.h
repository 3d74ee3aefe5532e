// Scripted answers of the system for a test program: its writes, syncs, closes and renames can
// be made to fail, write less than they were given, or only be watched, while every other call
// goes to the kernel as usual.
//
// This header defines write, fsync, close and rename, and the program's code, linked into the
// test program, calls these definitions (in the sanitizer build too: a program's own definition
// comes before the sanitizer's). Each passes its call to the kernel unless a rule of the
// SystemCallScript alive at the time answers it. So one file of a test program includes it,
// and never beside support/KillPoints.h, which defines the same calls for the kill-point tests.
//
// A rule names the kind of call and which calls it takes (a descriptor, a file by its path, a
// folder), and lists its answers, given in turn: for a write, a positive number writes at most
// that many bytes and 0 writes nothing; for every call, a negative number fails with that
// error (a close closes the descriptor first, as the system does). Once a rule's answers are
// used up the kernel answers its calls again, unless the rule repeats its last answer. A rule
// with no answers only watches: every rule notes the calls it takes, answered or not.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace tw::test {

enum class SystemCall { Write, Fsync, Close, Rename };

// One call as the rules see it, taken before the kernel is asked.
struct CallSite {
    SystemCall Call = SystemCall::Write;
    int Descriptor = -1;  // -1 for a rename
    std::string Path;     // the descriptor's file, or the name a rename moves
    bool Folder = false;  // the descriptor is a folder's
    ino_t Inode = 0;      // the descriptor's file or folder
};

using CallFilter = std::function<bool(const CallSite&)>;

inline CallFilter AnyCall() {
    return [](const CallSite&) { return true; };
}
inline CallFilter OnDescriptor(int descriptor) {
    return [descriptor](const CallSite& site) { return site.Descriptor == descriptor; };
}
inline CallFilter PathBeginsWith(std::string begin) {
    return [begin = std::move(begin)](const CallSite& site) {
        return !begin.empty() && site.Path.starts_with(begin);
    };
}
inline CallFilter PathEndsWith(std::string end) {
    return [end = std::move(end)](const CallSite& site) {
        return !end.empty() && site.Path.ends_with(end);
    };
}
inline CallFilter AnyFolder() {
    return [](const CallSite& site) { return site.Folder; };
}

class SystemCallScript;

namespace systemcalls {

struct Rule {
    SystemCall Call;
    CallFilter Takes;
    std::deque<long> Answers;
    bool RepeatsLast;
    std::vector<CallSite> Taken;
};

// The script alive now, and the lock of its rules. Never destroyed: the system's calls may
// come after the program's objects are gone.
inline std::mutex& Lock() {
    static std::mutex* lock = new std::mutex;
    return *lock;
}
inline std::vector<Rule>* active = nullptr;

inline CallSite SiteOf(SystemCall call, int descriptor, const char* path) {
    CallSite site;
    site.Call = call;
    site.Descriptor = descriptor;
    if (path != nullptr) {
        site.Path = path;
        return site;
    }
    char link[64];
    char target[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
    const ssize_t length = ::readlink(link, target, sizeof target - 1);
    if (length > 0)
        site.Path.assign(target, static_cast<std::size_t>(length));
    struct stat info {};
    if (::fstat(descriptor, &info) == 0) {
        site.Folder = S_ISDIR(info.st_mode);
        site.Inode = info.st_ino;
    }
    return site;
}

// Notes the call with every rule that takes it; true with the answer of the first of them
// that has one left.
inline bool Answer(SystemCall call, int descriptor, const char* path, long& answer) {
    std::lock_guard<std::mutex> hold(Lock());
    if (active == nullptr)
        return false;
    const CallSite site = SiteOf(call, descriptor, path);
    bool answered = false;
    for (Rule& rule : *active) {
        if (rule.Call != call || !rule.Takes(site))
            continue;
        rule.Taken.push_back(site);
        if (answered || rule.Answers.empty())
            continue;
        answer = rule.Answers.front();
        if (rule.Answers.size() > 1 || !rule.RepeatsLast)
            rule.Answers.pop_front();
        answered = true;
    }
    return answered;
}

inline long Fails(long answer) {
    errno = static_cast<int>(-answer);
    return -1;
}

}  // namespace systemcalls

// The rules of the system's answers while it lives; one at a time.
class SystemCallScript {
public:
    SystemCallScript() {
        std::lock_guard<std::mutex> hold(systemcalls::Lock());
        systemcalls::active = &rules_;
    }
    ~SystemCallScript() {
        std::lock_guard<std::mutex> hold(systemcalls::Lock());
        systemcalls::active = nullptr;
    }
    SystemCallScript(const SystemCallScript&) = delete;
    SystemCallScript& operator=(const SystemCallScript&) = delete;

    // A rule whose answers are given in turn; it returns the rule's number for Taken and Unused.
    int Answer(SystemCall call, CallFilter takes, std::deque<long> answers) {
        return Add({call, std::move(takes), std::move(answers), false, {}});
    }
    // A rule that gives every call it takes `answer`.
    int AnswerAlways(SystemCall call, CallFilter takes, long answer) {
        return Add({call, std::move(takes), {answer}, true, {}});
    }
    // A rule that only notes the calls it takes.
    int Watch(SystemCall call, CallFilter takes) {
        return Add({call, std::move(takes), {}, false, {}});
    }

    std::vector<CallSite> Taken(int rule) const {
        std::lock_guard<std::mutex> hold(systemcalls::Lock());
        return rules_.at(static_cast<std::size_t>(rule)).Taken;
    }
    int TakenCount(int rule) const { return static_cast<int>(Taken(rule).size()); }
    // How many of the rule's answers no call has asked for yet.
    std::size_t Unused(int rule) const {
        std::lock_guard<std::mutex> hold(systemcalls::Lock());
        const systemcalls::Rule& found = rules_.at(static_cast<std::size_t>(rule));
        return found.RepeatsLast ? 0 : found.Answers.size();
    }
    // Every rule is gone: the kernel answers everything again.
    void Clear() {
        std::lock_guard<std::mutex> hold(systemcalls::Lock());
        rules_.clear();
    }
    // The rules stay, the calls they noted are forgotten.
    void ForgetTaken() {
        std::lock_guard<std::mutex> hold(systemcalls::Lock());
        for (systemcalls::Rule& rule : rules_) rule.Taken.clear();
    }

private:
    int Add(systemcalls::Rule rule) {
        std::lock_guard<std::mutex> hold(systemcalls::Lock());
        rules_.push_back(std::move(rule));
        return static_cast<int>(rules_.size()) - 1;
    }

    std::vector<systemcalls::Rule> rules_;
};

}  // namespace tw::test

extern "C" {

ssize_t write(int descriptor, const void* bytes, size_t count) {
    long answer = 0;
    if (tw::test::systemcalls::Answer(tw::test::SystemCall::Write, descriptor, nullptr, answer)) {
        if (answer < 0)
            return tw::test::systemcalls::Fails(answer);
        if (answer == 0)
            return 0;
        if (static_cast<size_t>(answer) < count)
            count = static_cast<size_t>(answer);
    }
    return ::syscall(SYS_write, descriptor, bytes, count);
}

int fsync(int descriptor) {
    long answer = 0;
    if (tw::test::systemcalls::Answer(tw::test::SystemCall::Fsync, descriptor, nullptr, answer) &&
        answer < 0)
        return static_cast<int>(tw::test::systemcalls::Fails(answer));
    return static_cast<int>(::syscall(SYS_fsync, descriptor));
}

int close(int descriptor) {
    long answer = 0;
    const bool answered =
        tw::test::systemcalls::Answer(tw::test::SystemCall::Close, descriptor, nullptr, answer);
    const int closed = static_cast<int>(::syscall(SYS_close, descriptor));
    if (closed == 0 && answered && answer < 0)
        return static_cast<int>(tw::test::systemcalls::Fails(answer));
    return closed;
}

int rename(const char* from, const char* to) noexcept {
    long answer = 0;
    if (tw::test::systemcalls::Answer(tw::test::SystemCall::Rename, -1, from, answer) && answer < 0)
        return static_cast<int>(tw::test::systemcalls::Fails(answer));
#ifdef SYS_renameat
    return static_cast<int>(::syscall(SYS_renameat, AT_FDCWD, from, AT_FDCWD, to));
#else
    return static_cast<int>(::syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, 0));
#endif
}

}  // extern "C"
