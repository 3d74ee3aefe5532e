// FindCustomer for the last of 100,000 customers beside a plain getline scan of the same file
// that compares every fifth line with the account number.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "CustomerFileFixture.h"
#include "PairedRuns.h"
#include "datafiles/CustomerFile.h"
#include "platform/fake/FakeHost.h"

namespace {

using namespace tw::bench;

// Reads from the top of the file and returns at the first match, so looking for the last customer
// makes it pass over almost the whole file.
bool GetlineScan(const std::string& key) {
    std::ifstream in("win_f1.pas", std::ios::binary);
    std::string line;
    for (long n = 0; std::getline(in, line); ++n) {
        // The records end in CRLF and getline removes only the LF, so without this no line would
        // equal the key.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (n % 5 == 0 && line == key)
            return true;
    }
    return false;
}

void FindLastCustomer(benchmark::State& state) {
    ScratchShop shop;
    if (!shop.Ready() || !ScratchShop::Write("win_f1.pas", ManyCustomerRecords())) {
        state.SkipWithError("could not write the customer file");
        return;
    }
    const std::string last = CustomerNumber(ManyCustomers);
    tw::fake::FakeHost host;
    bool allFound = true;
    // Each lookup stands left of &&, so it still runs, and is timed, after an earlier miss.
    RunPair(state, {"FindCustomer, last of 100,000", "FindCustomer", "getline scan",
                    [&] { allFound = tw::FindCustomer(host, last).Found && allFound; },
                    [&] { allFound = GetlineScan(last) && allFound; }});
    if (!allFound)
        state.SkipWithError("the last customer was not found");
}

BENCHMARK(FindLastCustomer)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
