// The invoice report against the plainest possible reading of the same two files: a shop of
// N customers and M posted invoices of three items each, the whole report drawn onto a
// surface that only counts its calls, beside a getline loop over "win_f1.pas" and
// "win_f6.pas", in turn within one run. The counter "ratio" is the report's median time over
// the plain read's.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "PairedRuns.h"
#include "output/Report.h"
#include "platform/fake/FakeHost.h"

namespace {

// A shop directory made for one benchmark and removed afterwards; the working directory
// follows it, as the program opens its files by fixed names.
class BenchShop : public tw::bench::ScratchShop {
public:
    BenchShop(int customers, int invoices) {
        if (!Ready())
            return;
        WriteCustomers(customers);
        WriteInvoices(customers, invoices);
    }

private:
    static std::string Account(int customer) { return "A" + std::to_string(100000 + customer); }

    static void Column(std::string& line, std::string_view text, std::size_t width) {
        if (text.size() < width)
            line.append(width - text.size(), ' ');
        line.append(text);
    }

    static void WriteCustomers(int customers) {
        std::ofstream out("win_f1.pas", std::ios::binary);
        for (int c = 0; c < customers; ++c) {
            out << Account(c) << "\r\n"
                << "Company number " << c << "\r\n"
                << 1000 + c << "\r\n"
                << c << " Main Street\r\n"
                << "Springfield, ST 0" << 1000 + c % 9000 << "\r\n";
        }
    }

    // Invoices are spread over the customers in a scattered order, as posting over years
    // would leave them, so no customer's invoices stand together in the file.
    static void WriteInvoices(int customers, int invoices) {
        std::ofstream out("win_f6.pas", std::ios::binary);
        std::uint32_t seed = 12345;
        std::string line;
        for (int i = 0; i < invoices; ++i) {
            seed = seed * 1664525u + 1013904223u;
            const int customer = static_cast<int>((seed >> 8) % static_cast<unsigned>(customers));
            out << "*" << 1001 + i << "\r\n"
                << Account(customer) << "\r\n"
                << "03/05/94\r\n03/01/94\r\nPO-" << i << "\r\n";
            for (int item = 0; item < 3; ++item) {
                line.clear();
                Column(line, std::to_string(1 + item), 15);
                Column(line, "C" + std::to_string(item * 7 + i % 50), 15);
                Column(line, "Widget of the finest kind, size " + std::to_string(item), 55);
                Column(line, "12.50", 15);
                Column(line, std::to_string(12 * (1 + item)) + ".50", 15);
                Column(line, "87.50", 15);
                Column(line, item == 1 ? "1.03" : "0.00", 15);
                Column(line, "$ 88.53", 15);
                Column(line, item == 2 ? "END" : "", 5);
                out << line << "\r\n";
            }
        }
    }
};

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
    BenchShop shop(customers, invoices);
    if (!shop.Ready()) {
        state.SkipWithError("could not make the shop directory");
        return;
    }
    tw::fake::FakeHost host;
    std::uint64_t pages = 0;
    std::uint64_t calls = 0;
    const std::string figure = "report of " + std::to_string(customers) + " customers x " +
                               std::to_string(invoices) + " invoices";
    tw::bench::RunPair(state, {figure.c_str(), "DrawReportPage", "plain read of both files",
                               [&] {
                                   CountingPages counting;
                                   tw::DrawReportPage(host, counting);
                                   benchmark::DoNotOptimize(counting.surface.Characters);
                                   pages = counting.Pages;
                                   calls = counting.surface.Calls;
                               },
                               [] { benchmark::DoNotOptimize(PlainRead()); }});
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["surface_calls"] = static_cast<double>(calls);
}

BENCHMARK(BM_ReportAgainstPlainRead)
    ->ArgNames({"customers", "invoices"})
    ->Args({1000, 10000})
    ->Args({10000, 100000})
    ->Iterations(21)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
