// The books modes on a shop of 10,000 customers and 100,000 invoices, each beside the plain
// reading (and, for the export, writing) of the same bytes: the export against a read of
// "win_f1.pas" and "win_f6.pas" and a write and sync of as many bytes as it wrote, the check
// against a read of every shop file, and the aged list, on a receivables journal of 150,000
// payments besides (some partial, some voided), against a read of every file it reads and a
// write and sync of as many bytes as it wrote. Each pair is timed pinned to one CPU, the figure
// with a target, and then on all the CPUs the process may use, a figure given beside it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "BooksShop.h"
#include "PairedRuns.h"
#include "ReceivablesJournal.h"
#include "books/CommandLine.h"
#include "books/CsvExport.h"
#include "books/ModeHost.h"
#include "books/ReceivablesModes.h"
#include "books/ShopCheck.h"
#include "datafiles/DataFileNames.h"
#include "datafiles/NewShop.h"
#include "platform/fake/FakeHost.h"
#include "receivables/JournalRecord.h"
#include "receivables/Ledger.h"

namespace {

constexpr int Customers = 10000;
constexpr int Invoices = 100000;
constexpr int Payments = 150000;

// Every byte of the files read, in large pieces, as fast as the system gives them.
std::uint64_t PlainRead(const std::vector<std::string>& names) {
    // Kept between calls, so only the first call pays for allocating and zeroing the megabyte.
    static std::vector<char> buffer(1 << 20);
    std::uint64_t bytes = 0;
    for (const std::string& name : names) {
        const int descriptor = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0)
            continue;
        // read gives 0 at the end of the file and -1 on an error, and either ends the loop.
        for (ssize_t n; (n = ::read(descriptor, buffer.data(), buffer.size())) > 0;) bytes += n;
        ::close(descriptor);
    }
    return bytes;
}

// `size` bytes written in large pieces to a new file and synced.
void PlainWriteAndSync(const std::string& name, std::size_t size) {
    static const std::vector<char> buffer(1 << 20, 'x');
    const int descriptor = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return;
    for (std::size_t done = 0; done < size;) {
        // The last piece is cut to what is left: 2,500,000 bytes go out as 1,048,576 twice and
        // then 402,848.
        const std::size_t piece = std::min(buffer.size(), size - done);
        const ssize_t n = ::write(descriptor, buffer.data(), piece);
        if (n <= 0)
            break;
        // A write may take less than it was offered, so the next piece starts after what was
        // really taken.
        done += static_cast<std::size_t>(n);
    }
    ::fsync(descriptor);
    ::close(descriptor);
}

std::size_t SizeOf(const std::string& name) {
    struct stat info {};
    // A file that cannot be examined counts as 0 bytes.
    return ::stat(name.c_str(), &info) == 0 ? static_cast<std::size_t>(info.st_size) : 0;
}

// Swallows the report of the timed checks. With no buffer set, single characters reach overflow
// and strings reach xsputn; both report success, so the stream stays good and no text piles up in
// memory from run to run.
class Discard : public std::streambuf {
protected:
    int_type overflow(int_type c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// The calling thread (the benchmark's one thread, on which the modes run) kept on one of the
// CPUs it may use while this lives, when `pin`; on all of them again after.
class OnOneCpu {
public:
    explicit OnOneCpu(bool pin) {
        if (!pin || ::sched_getaffinity(0, sizeof all_, &all_) != 0)
            return;
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (!CPU_ISSET(cpu, &all_))
                continue;
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpu, &one);
            pinned_ = ::sched_setaffinity(0, sizeof one, &one) == 0;
            return;
        }
    }
    ~OnOneCpu() {
        if (pinned_)
            ::sched_setaffinity(0, sizeof all_, &all_);
    }
    OnOneCpu(const OnOneCpu&) = delete;
    OnOneCpu& operator=(const OnOneCpu&) = delete;
    // Whether it was asked to pin and could.
    bool Failed(bool pin) const { return pin && !pinned_; }

private:
    cpu_set_t all_{};
    bool pinned_ = false;
};

const std::string Shop =
    " of " + std::to_string(Customers) + " customers x " + std::to_string(Invoices) + " invoices";

// The figure's name: on one CPU, with its target; on all cores, without one.
std::string FigureName(const std::string& mode, bool oneCpu) {
    return oneCpu ? mode + Shop + " on one CPU" : "all cores: " + mode + Shop;
}

// Whether the benchmark can run: pinned to one CPU when `oneCpu`, the books shop written in
// `shop`; else it is skipped, saying why.
bool ReadyToRun(benchmark::State& state, const OnOneCpu& pinned, bool oneCpu,
                const tw::bench::ScratchShop& shop) {
    if (pinned.Failed(oneCpu)) {
        state.SkipWithError("could not pin the benchmark to one CPU");
        return false;
    }
    if (!shop.Ready() || !tw::bench::WriteBooksShop(Customers, Invoices)) {
        state.SkipWithError("could not write the shop");
        return false;
    }
    return true;
}

// A mode that writes a CSV file, run once to learn its size and then timed against a plain
// read of the files it reads and a write and sync of as many bytes; `run` runs it on `csv`.
void RunCsvModePair(benchmark::State& state, const tw::bench::ScratchShop& shop,
                    const std::string& figure, const char* mode, const char* baseline,
                    const std::vector<std::string>& read,
                    const std::function<int(const std::string&)>& run) {
    const std::string csv = (shop.Dir() / "out.csv").string();
    const std::string plain = (shop.Dir() / "plain.out").string();
    if (run(csv) != 0) {
        state.SkipWithError((std::string(mode) + " failed").c_str());
        return;
    }
    const std::size_t written = SizeOf(csv);
    tw::bench::RunPair(state,
                       {figure.c_str(), mode, baseline, [&] { benchmark::DoNotOptimize(run(csv)); },
                        [&] {
                            benchmark::DoNotOptimize(PlainRead(read));
                            PlainWriteAndSync(plain, written);
                        }});
    state.counters["csv_bytes"] = static_cast<double>(written);
}

// What a benchmark of a mode holds while it runs: the pinning, the shop, the mode's host.
struct ModeBench {
    explicit ModeBench(benchmark::State& state)
        : OneCpu(state.range(0) != 0),
          Pinned(OneCpu),
          Host(Err),
          Ready(ReadyToRun(state, Pinned, OneCpu, Shop)) {}
    const bool OneCpu;
    const OnOneCpu Pinned;
    const tw::bench::ScratchShop Shop;
    std::ostringstream Err;
    tw::ModeHost Host;
    const bool Ready;
};

void BM_ExportAgainstPlainReadAndWrite(benchmark::State& state) {
    ModeBench bench(state);
    if (!bench.Ready)
        return;
    RunCsvModePair(
        state, bench.Shop, FigureName("export-csv", bench.OneCpu), "--export-csv",
        "plain read of both files, write and sync", {"win_f1.pas", "win_f6.pas"},
        [&](const std::string& csv) { return tw::ExportCsv(bench.Host, csv, bench.Err); });
}

void BM_CheckAgainstPlainRead(benchmark::State& state) {
    const bool oneCpu = state.range(0) != 0;
    const OnOneCpu pinned(oneCpu);
    const tw::bench::ScratchShop shop;
    if (!ReadyToRun(state, pinned, oneCpu, shop))
        return;
    tw::fake::FakeHost host;
    Discard discard;
    std::ostream out(&discard);
    std::vector<std::string> files;
    for (std::string_view name : tw::ShopFileNames) files.emplace_back(name);
    std::ostringstream first;
    if (tw::RunShopCheck(host, "shop", first) != 0 || first.str() != "no faults found\n") {
        state.SkipWithError(("the shop is not sound: " + first.str().substr(0, 400)).c_str());
        return;
    }
    const std::string figure = FigureName("check", oneCpu);
    tw::bench::RunPair(state,
                       {figure.c_str(), "--check", "plain read of every shop file",
                        [&] { benchmark::DoNotOptimize(tw::RunShopCheck(host, "shop", out)); },
                        [&] { benchmark::DoNotOptimize(PlainRead(files)); }});
}

void BM_AgingAgainstPlainReadAndWrite(benchmark::State& state) {
    ModeBench bench(state);
    if (!bench.Ready)
        return;
    if (!tw::bench::WriteReceivablesJournal(bench.Host, Payments)) {
        state.SkipWithError("could not write the journal");
        return;
    }
    tw::CommandLine line;
    line.What = tw::CommandLine::Action::Aging;
    line.AsOf = tw::CalendarDate{2094, 6, 30};
    const std::string aging = "aging of " + std::to_string(Customers) + " customers x " +
                              std::to_string(Invoices) + " invoices x " + std::to_string(Payments) +
                              " payments";
    RunCsvModePair(
        state, bench.Shop, bench.OneCpu ? aging + " on one CPU" : "all cores: " + aging, "--aging",
        "plain read of every file it reads, write and sync",
        {"win_f1.pas", "win_f6.pas", std::string(tw::ReceivablesJournalFileName),
         std::string(tw::PaymentTermsFileName)},
        [&](const std::string& csv) { return tw::RunAging(bench.Host, line, csv, bench.Err); });
}

// Each mode pinned to one CPU (argument 1), then on all cores (0).
void OnOneCpuThenAllCores(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgName("one_cpu")->Arg(1)->Arg(0)->Iterations(11)->UseManualTime()->Unit(
        benchmark::kMillisecond);
}

BENCHMARK(BM_ExportAgainstPlainReadAndWrite)->Apply(OnOneCpuThenAllCores);
BENCHMARK(BM_CheckAgainstPlainRead)->Apply(OnOneCpuThenAllCores);
BENCHMARK(BM_AgingAgainstPlainReadAndWrite)->Apply(OnOneCpuThenAllCores);

}  // namespace

BENCHMARK_MAIN();
