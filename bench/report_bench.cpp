// The invoice report against the plainest possible reading of the same two files: a shop of
// N customers and M posted invoices of three items each, the whole report (its reading, its
// grouping by account and its layout, pages counted and then drawn) onto a surface that only
// counts its calls, beside a getline loop over "win_f1.pas" and "win_f6.pas", in turn within
// one run. The counter "ratio" is the report's median time over the plain read's. Also the
// rise of the peak resident memory while the report of the largest shop is made, in a
// process of its own, over the size of the two files.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "PairedRuns.h"
#include "ReportShop.h"
#include "platform/fake/FakeHost.h"
#include "report/Report.h"

namespace {

class CountingSurface : public tw::Surface {
public:
    void SaveState() override { ++Calls; }
    void RestoreState() override { ++Calls; }
    void SetPageMapping() override { ++Calls; }
    void FillLightGrey(const tw::PageRect&) override { ++Calls; }
    void DrawLine(tw::PagePoint, tw::PagePoint) override { ++Calls; }
    void SetTextAlign(tw::TextAlign) override { ++Calls; }
    void SetTextBackground(tw::TextBackground) override { ++Calls; }
    void DrawText(int, int, std::string_view text) override {
        ++Calls;
        Characters += text.size();
    }
    double TextWidth(std::string_view text) override { return 10.0 * text.size(); }
    void DrawTextInRoom(int x, int y, std::string_view text, int) override { DrawText(x, y, text); }
    void DrawNumberInRoom(int x, int y, std::string_view text, int) override {
        DrawText(x, y, text);
    }
    const tw::Font* SelectFont(const tw::Font* font) override {
        ++Calls;
        const tw::Font* previous = selected_;
        selected_ = font;
        return previous;
    }
    void StretchBitmap(const tw::Bitmap&, const tw::PageRect&) override { ++Calls; }

    std::uint64_t Calls = 0;
    std::uint64_t Characters = 0;

private:
    const tw::Font* selected_ = nullptr;
};

// Letter paper less the usual printer margins.
class CountingPages : public tw::ReportPages {
public:
    int PageHeight() const override { return 1050; }
    tw::Surface& StartPage() override {
        ++Pages;
        return surface;
    }
    void EndPage() override {}

    CountingSurface surface;
    std::uint64_t Pages = 0;
};

std::uint64_t PlainRead() {
    std::uint64_t characters = 0;
    std::string line;
    for (const char* name : {"win_f1.pas", "win_f6.pas"}) {
        std::ifstream in(name, std::ios::binary);
        while (std::getline(in, line)) characters += line.size();
    }
    return characters;
}

void BM_ReportAgainstPlainRead(benchmark::State& state) {
    const int customers = static_cast<int>(state.range(0));
    const int invoices = static_cast<int>(state.range(1));
    // The program opens its files by fixed names in the working directory, which follows the
    // scratch shop.
    tw::bench::ScratchShop shop;
    if (!shop.Ready() || !tw::bench::WriteReportShop(customers, invoices, "03/05/94", "03/01/94")) {
        state.SkipWithError("could not write the shop");
        return;
    }
    tw::fake::FakeHost host;
    std::uint64_t pages = 0;
    std::uint64_t calls = 0;
    const std::string figure = "report of " + std::to_string(customers) + " customers x " +
                               std::to_string(invoices) + " invoices";
    tw::bench::RunPair(state, {figure.c_str(), "DrawReport", "plain read of both files",
                               [&] {
                                   CountingPages counting;
                                   tw::DrawReport(host, counting);
                                   benchmark::DoNotOptimize(counting.surface.Characters);
                                   pages = counting.Pages;
                                   calls = counting.surface.Calls;
                               },
                               [] { benchmark::DoNotOptimize(PlainRead()); }});
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["surface_calls"] = static_cast<double>(calls);
}

long PeakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// In a forked process, whose peak starts from what this one holds now rather than from its
// own past peaks; registered first, so that this process holds nothing of an earlier report
// either (freed memory that the allocator keeps would be reused, and hide the rise).
void PeakMemoryOfTheReport(benchmark::State& state) {
    constexpr int Customers = 10000;
    constexpr int Invoices = 100000;
    tw::bench::ScratchShop shop;
    if (!shop.Ready() || !tw::bench::WriteReportShop(Customers, Invoices, "03/05/94", "03/01/94")) {
        state.SkipWithError("could not write the shop");
        return;
    }
    const double fileMb = static_cast<double>(std::filesystem::file_size("win_f1.pas") +
                                              std::filesystem::file_size("win_f6.pas")) /
                          (1024.0 * 1024.0);
    long report[2] = {0, 0};
    for (auto _ : state) {
        int ends[2];
        if (::pipe(ends) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(ends[0]);
            tw::fake::FakeHost host;
            const long before = PeakResidentKiB();
            CountingPages counting;
            tw::DrawReport(host, counting);
            const long measured[2] = {before, PeakResidentKiB()};
            const bool written = ::write(ends[1], measured, sizeof measured) ==
                                 static_cast<ssize_t>(sizeof measured);
            std::_Exit(written ? 0 : 1);
        }
        ::close(ends[1]);
        const bool reported = child > 0 && ::read(ends[0], report, sizeof report) ==
                                               static_cast<ssize_t>(sizeof report);
        ::close(ends[0]);
        int status = 0;
        if (child > 0)
            ::waitpid(child, &status, 0);
        if (!reported || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the measuring process gave no figures");
            return;
        }
    }
    const double riseMb = static_cast<double>(report[1] - report[0]) / 1024.0;
    state.counters["rise_mb"] = riseMb;
    state.counters["files_mb"] = fileMb;
    state.counters["ratio"] = riseMb / fileMb;
    std::printf(
        "figure: peak memory rise of the report of %d customers x %d invoices: %.1f MB (peak "
        "%.1f MB after it) over files of %.1f MB, ratio %.2f\n",
        Customers, Invoices, riseMb, report[1] / 1024.0, fileMb, riseMb / fileMb);
    std::fflush(stdout);
}

BENCHMARK(PeakMemoryOfTheReport)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_ReportAgainstPlainRead)
    ->ArgNames({"customers", "invoices"})
    ->Args({1000, 10000})
    ->Args({10000, 100000})
    ->Iterations(21)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
