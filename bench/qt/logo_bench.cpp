// The largest logo the loader takes (one bit per pixel, 32767 x 16000, a file of 64 MB) against
// the demo shop's: a full repaint of a 21-line invoice on the Qt surface with each, in turn
// within one run; and the rise of the peak resident memory from before that logo is loaded to
// after a repaint with it, in a fresh (forked) process, against the file's size.
// Needs a Qt platform for its fonts; with none set it uses the offscreen one.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../PairedRuns.h"
#include "../TwentyOneLineInvoice.h"
#include "QtBench.h"
#include "logo/Logo.h"
#include "platform/fake/FakeHost.h"

namespace {

using namespace tw::bench;

constexpr std::int32_t HugeWidth = 32767;
constexpr std::int32_t HugeHeight = 16000;

void Put32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A one-bit picture of diagonal stripes, black and white, with the common 40-byte header.
std::string HugeLogoFile() {
    const std::uint32_t rowBytes = (HugeWidth + 31) / 32 * 4;
    const std::size_t pixelsAt = 14 + 40 + 8;
    std::string bytes(pixelsAt + std::size_t{rowBytes} * HugeHeight, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    Put32(bytes, 2, static_cast<std::uint32_t>(bytes.size()));
    Put32(bytes, 10, pixelsAt);
    Put32(bytes, 14, 40);
    Put32(bytes, 18, HugeWidth);
    Put32(bytes, 22, HugeHeight);
    bytes[26] = 1;
    bytes[28] = 1;
    Put32(bytes, 34, rowBytes * HugeHeight);
    Put32(bytes, 54 + 4, 0x00FFFFFF);  // colour 1 white, colour 0 black
    for (std::uint32_t row = 0; row < static_cast<std::uint32_t>(HugeHeight); ++row) {
        char* at = bytes.data() + pixelsAt + std::size_t{row} * rowBytes;
        std::memset(at, (row / 8) % 2 ? 0xF0 : 0x0F, rowBytes);
    }
    return bytes;
}

bool PrepareShop(ScratchShop& shop) {
    return shop.Ready() && ScratchShop::Write("win_f2.pas", "1041\r\n") &&
           ScratchShop::Write("huge.bmp", HugeLogoFile());
}

long PeakResidentKilobytes() {
    struct rusage usage;
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void RepaintWithTheLargestLogo(benchmark::State& state) {
    ScratchShop shop;
    if (!PrepareShop(shop)) {
        state.SkipWithError("could not write the shop");
        return;
    }
    tw::Logo demo;
    tw::LoadLogo((DemoShop() / "mylogo.bmp").string(), demo);
    tw::Logo huge;
    tw::LoadLogo("huge.bmp", huge);
    if (!demo.LogoBitmap || !huge.LogoBitmap) {
        state.SkipWithError("a logo did not load");
        return;
    }
    tw::CurrentInvoice invoice = TwentyOneLineInvoice();
    tw::fake::FakeHost host;
    QImage image(640, 800, QImage::Format_RGB32);
    RunPair(state, {"repaint with the 32767 x 16000 logo", "the largest logo", "the demo logo",
                    [&] { RepaintOnQt(image, invoice, huge, host); },
                    [&] { RepaintOnQt(image, invoice, demo, host); }});
}

BENCHMARK(RepaintWithTheLargestLogo)
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

// In a forked process, whose peak starts from what this one holds now rather than from its
// own past peaks: a repaint without a logo first, so that fonts and painter are set up before
// the first reading; then the load and a repaint with the logo.
int MeasureMemory(int reportTo) {
    const auto fileBytes = std::filesystem::file_size("huge.bmp");
    tw::CurrentInvoice invoice = TwentyOneLineInvoice();
    tw::fake::FakeHost host;
    QImage image(640, 800, QImage::Format_RGB32);
    tw::Logo logo;
    RepaintOnQt(image, invoice, logo, host);
    const long before = PeakResidentKilobytes();
    tw::LoadLogo("huge.bmp", logo);
    if (!logo.LogoBitmap)
        return 1;
    RepaintOnQt(image, invoice, logo, host);
    const long after = PeakResidentKilobytes();
    const long report[3] = {before, after, static_cast<long>(fileBytes)};
    return ::write(reportTo, report, sizeof report) == static_cast<ssize_t>(sizeof report) ? 0 : 1;
}

void PeakMemoryWithTheLargestLogo(benchmark::State& state) {
    ScratchShop shop;
    if (!PrepareShop(shop)) {
        state.SkipWithError("could not write the shop");
        return;
    }
    long report[3] = {0, 0, 0};
    for (auto _ : state) {
        int ends[2];
        if (::pipe(ends) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(ends[0]);
            std::_Exit(MeasureMemory(ends[1]));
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
    const double riseMb = (report[1] - report[0]) / 1024.0;
    const double fileMb = report[2] / (1024.0 * 1024.0);
    state.counters["before_mb"] = report[0] / 1024.0;
    state.counters["after_mb"] = report[1] / 1024.0;
    state.counters["file_mb"] = fileMb;
    state.counters["ratio"] = riseMb / fileMb;
    std::printf(
        "figure: peak memory rise with the 32767 x 16000 logo: %.1f MB (peak %.1f MB before "
        "loading, %.1f MB after the repaint) over a file of %.1f MB, ratio %.2f\n",
        riseMb, report[0] / 1024.0, report[1] / 1024.0, fileMb, riseMb / fileMb);
    std::fflush(stdout);
}

BENCHMARK(PeakMemoryWithTheLargestLogo)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return tw::bench::RunQtBenchmarks(argc, argv);
}
