// RemoveRecordsByKey on a file of 100,000 customers (the last one removed) beside a plain copy
// of the same file to a new file with one fsync. The file is put back (and synced) before each
// run, so neither way pays for writing out what the other left behind.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "CustomerFileFixture.h"
#include "PairedRuns.h"
#include "datafiles/RecordFiles.h"
#include "platform/fake/FakeHost.h"

namespace {

using namespace tw::bench;

bool PlainCopy(const char* from, const char* to) {
    int source = ::open(from, O_RDONLY | O_CLOEXEC);
    int copy = ::open(to, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = source >= 0 && copy >= 0;
    std::vector<char> buffer(64 * 1024);
    while (ok) {
        ssize_t n = ::read(source, buffer.data(), buffer.size());
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        ok = ::write(copy, buffer.data(), static_cast<std::size_t>(n)) == n;
    }
    ok = ok && ::fsync(copy) == 0;
    if (source >= 0)
        ::close(source);
    if (copy >= 0)
        ok = ::close(copy) == 0 && ok;
    return ok;
}

void RemoveLastOf100000(benchmark::State& state) {
    ScratchShop shop;
    const std::string records = ManyCustomerRecords();
    if (!shop.Ready() || !ScratchShop::Write("win_f1.pas", records)) {
        state.SkipWithError("could not write the customer file");
        return;
    }
    const std::string last = CustomerNumber(ManyCustomers);
    tw::fake::FakeHost host;
    bool copied = true;
    RunPair(state, {"RemoveRecordsByKey, 100,000 records", "RemoveRecordsByKey",
                    "plain copy with one fsync",
                    [&] { tw::RemoveRecordsByKey(host, "win_f1.pas", 5, last); },
                    [&] { copied = PlainCopy("win_f1.pas", "copy.pas") && copied; },
                    [&] { ScratchShop::Write("win_f1.pas", records); }});
    if (!copied)
        state.SkipWithError("the plain copy failed");
}

BENCHMARK(RemoveLastOf100000)->UseManualTime()->Iterations(16)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
