// Printing the invoice report of a large shop to PDF: the program's way (PrintReport, the print
// job onto the Qt printer the print dialog would give, reading both data files and fitting every
// text into its room) beside plain QPainter calls that draw the very same texts, in the same fonts,
// at the same device points, with the same rules and page breaks, into a QPdfWriter (texts,
// points and fonts made beforehand, as a program that draws only this report would keep them).
// Also reports the peak resident memory of the process after the program's print (ru_maxrss),
// before the baseline's drawings are made.
// Needs a Qt platform for its fonts; with none set it uses the offscreen one.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QPrinter>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "../PairedRuns.h"
#include "../ReportShop.h"
#include "PlainPdfDrawing.h"
#include "QtBench.h"
#include "platform/fake/FakeHost.h"
#include "platform/qt/QtPrinter.h"
#include "platform/qt/QtSurface.h"
#include "report/Report.h"

namespace {

using namespace tw::bench;

constexpr int Customers = 10000;
constexpr int Invoices = 100000;

long PeakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void PrintReportToPdf(benchmark::State& state) {
    ScratchShop shop;
    if (!shop.Ready() || !WriteReportShop(Customers, Invoices, "12/02/26", "12/01/26")) {
        state.SkipWithError("could not write the shop");
        return;
    }
    const QString programFile = QString::fromStdString((shop.Dir() / "program.pdf").string());
    const QString plainFile = QString::fromStdString((shop.Dir() / "plain.pdf").string());
    PdfPrintingHost host(programFile);

    auto printProgram = [&] { tw::PrintReport(host); };
    const long before = PeakResidentKiB();
    printProgram();
    const long afterProgram = PeakResidentKiB();

    const PlainBaseline baseline =
        RecordBaseline(plainFile, QString::fromStdString((shop.Dir() / "scratch.pdf").string()),
                       [&](tw::ReportPages& recorded) { tw::DrawReport(host, recorded); });
    const int pages = baseline.Pages;
    const std::uint64_t texts = baseline.Texts;

    RunPair(state, {"printing the report of 10,000 customers x 100,000 invoices to PDF",
                    "PrintReport onto the Qt printer", "plain QPainter calls into a QPdfWriter",
                    printProgram, [&] { DrawPlain(plainFile, baseline); }});
    state.counters["pages"] = pages;
    state.counters["texts"] = static_cast<double>(texts);
    state.counters["program_peak_rss_MiB"] = afterProgram / 1024.0;
    std::printf(
        "report print: %d pages, %llu texts, %.1f MB PDF; peak resident memory %.1f MiB after "
        "the program's print (%.1f MiB before it)\n",
        pages, static_cast<unsigned long long>(texts),
        std::filesystem::file_size(programFile.toStdString()) / 1e6, afterProgram / 1024.0,
        before / 1024.0);
    std::fflush(stdout);
}

BENCHMARK(PrintReportToPdf)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return tw::bench::RunQtBenchmarks(argc, argv);
}
