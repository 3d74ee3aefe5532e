// What the speed benchmarks share: the program's way and its baseline timed in turn within one
// run, reported as their medians and the ratio (counters "program_ms", "baseline_ms", "ratio"
// and one printed line), and a temporary shop directory that the working directory follows.
// Not responsible for what is timed; each benchmark brings its two ways.
#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace tw::bench {

class ScratchShop {
public:
    ScratchShop() {
        previous_ = std::filesystem::current_path();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tallywick-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            return;
        dir_ = pattern;
        std::filesystem::current_path(dir_);
    }
    ~ScratchShop() {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
        if (!dir_.empty())
            std::filesystem::remove_all(dir_, ignored);
    }
    ScratchShop(const ScratchShop&) = delete;
    ScratchShop& operator=(const ScratchShop&) = delete;

    bool Ready() const { return !dir_.empty(); }
    const std::filesystem::path& Dir() const { return dir_; }

    // Writes `name` whole and syncs it, so that a benchmark starts from a file on the disk
    // as the program meets its data files, not from pages still waiting to be written.
    static bool Write(const std::string& name, std::string_view bytes) {
        int descriptor = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (descriptor < 0)
            return false;
        std::size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = ::write(descriptor, bytes.data() + done, bytes.size() - done);
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        const bool synced = ::fsync(descriptor) == 0;
        return ::close(descriptor) == 0 && synced && done == bytes.size();
    }

private:
    std::filesystem::path previous_;
    std::filesystem::path dir_;
};

// The demo shop committed with the sources.
inline std::filesystem::path DemoShop() {
    return std::filesystem::path(__FILE__).parent_path() / ".." / "examples" / "shop";
}

inline double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct Pair {
    const char* Figure;       // what is measured, for the printed line
    const char* ProgramName;  // the program's way
    const char* BaselineName;
    std::function<void()> Program;
    std::function<void()> Baseline;
    std::function<void()> Prepare = [] {};  // before each timed run, not timed
};

// One sample of each per iteration, in alternating order so neither always runs second on warm
// caches. The iteration time (manual time) is the program's.
inline void RunPair(benchmark::State& state, const Pair& pair) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> program;
    std::vector<double> baseline;
    auto timed = [&](const std::function<void()>& run) {
        pair.Prepare();
        const auto start = Clock::now();
        run();
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    bool programFirst = true;
    for (auto _ : state) {
        double programMs = 0;
        if (programFirst) {
            programMs = timed(pair.Program);
            baseline.push_back(timed(pair.Baseline));
        } else {
            baseline.push_back(timed(pair.Baseline));
            programMs = timed(pair.Program);
        }
        program.push_back(programMs);
        programFirst = !programFirst;
        state.SetIterationTime(programMs / 1000.0);
    }
    const double programMedian = Median(program);
    const double baselineMedian = Median(baseline);
    const double ratio = baselineMedian > 0 ? programMedian / baselineMedian : 0;
    state.counters["program_ms"] = programMedian;
    state.counters["baseline_ms"] = baselineMedian;
    state.counters["ratio"] = ratio;
    std::printf("figure: %s: %s %.3f ms, %s %.3f ms, ratio %.2f (medians of %zu)\n", pair.Figure,
                pair.ProgramName, programMedian, pair.BaselineName, baselineMedian, ratio,
                program.size());
    std::fflush(stdout);
}

}  // namespace tw::bench
