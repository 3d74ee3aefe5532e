// Printing Unpaid Invoices of a large shop to PDF: the program's way (the journal, the posted
// invoices, the terms and the customer file read, the ledger worked out as of a date, and the
// print job onto the Qt printer the print dialog would give, fitting every text into its room)
// beside plain QPainter calls that draw the very same texts, in the same fonts, at the same
// device points, with the same rules and page breaks, into a QPdfWriter (texts, points and
// fonts made beforehand, as a program that draws only this list would keep them).
// Needs a Qt platform for its fonts; with none set it uses the offscreen one.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "../PairedRuns.h"
#include "../ReceivablesJournal.h"
#include "../ReportShop.h"
#include "PlainPdfDrawing.h"
#include "QtBench.h"
#include "printing/PrintJob.h"
#include "report/ShopLedger.h"
#include "report/UnpaidInvoices.h"

namespace {

using namespace tw::bench;

constexpr int Customers = 10000;
constexpr int Invoices = 100000;
constexpr int Payments = 150000;
// After every payment of the journal, so that each counts.
constexpr tw::CalendarDate AsOf{2094, 6, 1};

void PrintUnpaidInvoicesToPdf(benchmark::State& state) {
    ScratchShop shop;
    PdfPrintingHost host(QString::fromStdString((shop.Dir() / "program.pdf").string()));
    if (!shop.Ready() || !WriteReportShop(Customers, Invoices, "12/02/26", "12/01/26") ||
        !WriteReceivablesJournal(host, Payments)) {
        state.SkipWithError("could not write the shop");
        return;
    }
    const QString programFile = QString::fromStdString((shop.Dir() / "program.pdf").string());
    const QString plainFile = QString::fromStdString((shop.Dir() / "plain.pdf").string());

    auto printProgram = [&] {
        tw::JournalRead journal;
        const tw::ShopLedger ledger = tw::ReadShopLedger(host, journal);
        const std::vector<tw::AccountStanding> accounts = ledger.Books.Accounts(AsOf);
        const tw::CustomersOnFile customers(host);
        tw::RunPrintJob(host, "Unpaid invoices", [&](tw::Printer& printer) {
            tw::PrinterPages pages(printer);
            tw::DrawUnpaidInvoices(accounts, customers, AsOf, pages);
        });
    };
    printProgram();

    tw::JournalRead journal;
    const tw::ShopLedger ledger = tw::ReadShopLedger(host, journal);
    const std::vector<tw::AccountStanding> accounts = ledger.Books.Accounts(AsOf);
    const tw::CustomersOnFile customers(host);
    const PlainBaseline baseline =
        RecordBaseline(plainFile, QString::fromStdString((shop.Dir() / "scratch.pdf").string()),
                       [&](tw::ReportPages& recorded) {
                           tw::DrawUnpaidInvoices(accounts, customers, AsOf, recorded);
                       });

    RunPair(state, {"printing Unpaid Invoices of 10,000 customers x 100,000 invoices x 150,000 "
                    "payments to PDF",
                    "Unpaid Invoices onto the Qt printer", "plain QPainter calls into a QPdfWriter",
                    printProgram, [&] { DrawPlain(plainFile, baseline); }});
    state.counters["pages"] = baseline.Pages;
    state.counters["texts"] = static_cast<double>(baseline.Texts);
    std::printf("unpaid invoices print: %d pages, %llu texts, %zu accounts, %.1f MB PDF\n",
                baseline.Pages, static_cast<unsigned long long>(baseline.Texts), accounts.size(),
                std::filesystem::file_size(programFile.toStdString()) / 1e6);
    std::fflush(stdout);
}

BENCHMARK(PrintUnpaidInvoicesToPdf)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return tw::bench::RunQtBenchmarks(argc, argv);
}
