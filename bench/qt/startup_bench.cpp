// Start-up to the window shown: the program (startup_program_window: TALLYWICK's window as
// main.cpp starts it, linked as the tallywick executable is, started in a copy of the demo
// shop whose customer file holds 10 or 1,000,000 customers) beside a bare Qt window program
// (startup_bare_window, linked to Qt Widgets alone). Each start is a fresh process of one of
// the two, taking turns, timed from its spawn until the first paint of its window is done,
// which the process reports through a pipe before it ends itself. One user starts one window,
// so the benchmark and its children run pinned to one CPU. Needs a Qt platform; with none set
// it uses the offscreen one.
#include <benchmark/benchmark.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "../PairedRuns.h"

extern char** environ;

namespace {

using namespace tw::bench;

// Spawns `program` and waits for its report; false when it gave none.
bool StartOnce(const char* program) {
    int ends[2];
    if (::pipe(ends) != 0)
        return false;
    std::string path = program;
    std::string reportTo = std::to_string(ends[1]);
    char* argv[] = {path.data(), reportTo.data(), nullptr};
    pid_t child = 0;
    const bool spawned = ::posix_spawn(&child, path.c_str(), nullptr, nullptr, argv, environ) == 0;
    ::close(ends[1]);
    char shown = 0;
    const bool reported = spawned && ::read(ends[0], &shown, 1) == 1;
    ::close(ends[0]);
    int status = 0;
    if (spawned)
        ::waitpid(child, &status, 0);
    return reported && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void StartUpToWindowShown(benchmark::State& state) {
    const int customers = static_cast<int>(state.range(0));
    // The program starts in a complete shop, so no start-up question stops it.
    ScratchShop shop;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(DemoShop(), error)) {
        std::filesystem::copy_file(entry.path(), shop.Dir() / entry.path().filename(), error);
    }
    if (!shop.Ready() || error) {
        state.SkipWithError("could not copy the demo shop");
        return;
    }
    std::string records;
    for (int c = 0; c < customers; ++c) {
        records += "A" + std::to_string(100000 + c) + "\r\nCompany number " + std::to_string(c) +
                   "\r\n" + std::to_string(1000 + c) + "\r\n" + std::to_string(c) +
                   " Main Street\r\nSpringfield IL 62701\r\n";
    }
    if (!ScratchShop::Write("win_f1.pas", records)) {
        state.SkipWithError("could not write the customer file");
        return;
    }
    bool allShown = true;
    const std::string figure =
        "start-up to the window shown, " + std::to_string(customers) + " customers, on one CPU";
    RunPair(state, {figure.c_str(), "TALLYWICK", "bare Qt window drawing one line of text",
                    [&] { allShown = StartOnce(TW_STARTUP_PROGRAM) && allShown; },
                    [&] { allShown = StartOnce(TW_STARTUP_BARE_WINDOW) && allShown; }});
    if (!allShown)
        state.SkipWithError("a start did not report its window shown");
}

BENCHMARK(StartUpToWindowShown)
    ->ArgName("customers")
    ->Arg(10)
    ->Arg(1000000)
    ->UseManualTime()
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);

// Pins this process, and so every start it spawns, to the last CPU it may run on (the first
// is the one that most often serves the machine's interrupts).
bool PinToOneCpu() {
    cpu_set_t allowed;
    if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return false;
    for (int cpu = CPU_SETSIZE - 1; cpu >= 0; --cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpu, &one);
            return ::sched_setaffinity(0, sizeof one, &one) == 0;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (!PinToOneCpu()) {
        std::perror("startup_bench: cannot pin itself to one CPU");
        return 1;
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
