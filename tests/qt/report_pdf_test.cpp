// The invoice report printed through the Qt printer into a PDF and read back with
// pdftotext: every row on paper, over as many pages as the layout takes, inside the
// printable area, the column headings again on every continued page.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PdfWords.h"
#include "QtTestApp.h"
#include "output/Report.h"
#include "platform/qt/QtPrinter.h"
#include "unit/report_test_support.h"
#include "unit/support/TempShop.h"

namespace tw {
namespace {

std::string Marker(int row) {
    char text[16];
    std::snprintf(text, sizeof text, "Row%04d", row);
    return text;
}

TEST(ReportPdf, EveryRowIsPrintedOnAsManyPagesAsNeeded) {
    QtHost& host = test::TestHost();
    ASSERT_EQ(std::system("command -v pdftotext > /dev/null"), 0)
        << "pdftotext (poppler-utils) is missing";
    test::TempShop shop;
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());

    // Three customers, the first with more rows than two pages hold; each row's description
    // is a marker of its own, its invoice number that of its record.
    constexpr int Rows = 150;
    std::string database;
    std::map<std::string, std::string> invoiceOfMarker;
    for (int row = 1; row <= Rows;) {
        const std::string number = std::to_string(5000 + row);
        std::vector<test::FixtureItem> items;
        for (int k = 0; k < 3 && row <= Rows; ++k, ++row) {
            items.push_back({std::to_string(row), "C" + std::to_string(k), Marker(row),
                             std::to_string(row) + ".00", "0.00", ""});
            invoiceOfMarker[Marker(row)] = number;
        }
        database += test::InvoiceRecord(number, row <= 120 ? "A100" : "C300", items);
    }
    test::TempShop::WriteFile("win_f1.pas", test::CustomerLines("A100", "Acme") +
                                                test::CustomerLines("B200", "Bolt") +
                                                test::CustomerLines("C300", "Cogs"));
    test::TempShop::WriteFile("win_f6.pas", database);

    // Letter paper with half-inch margins: 10 inches printable, origin at (36, 36) pt.
    const std::string file = out.filePath("report.pdf").toStdString();
    std::unique_ptr<Printer> printer = qt::MakeQtPrinter(test::LetterPdf(file), 1);
    ASSERT_EQ(printer->PrintableHeight(), 1000);
    printer->StartDocument();
    DrawReportPages(host, *printer);
    printer->EndDocument();
    printer.reset();

    test::RecordedPages layout(1000);
    DrawReportPage(host, layout);
    ASSERT_GE(layout.Pages().size(), 3u);

    const test::PdfWords read = test::ReadPdfWords(file);
    const int pages = read.Pages;
    const std::vector<test::PdfWord>& words = read.Words;
    EXPECT_EQ(pages, static_cast<int>(layout.Pages().size()));

    std::map<std::string, int> seen;
    std::map<int, int> headingsOnPage;
    int titles = 0;
    for (const test::PdfWord& word : words) {
        EXPECT_GE(word.YMin, 36.0 - 0.5) << word.Text << " on page " << word.Page;
        EXPECT_LE(word.YMax, 756.0 + 0.5) << word.Text << " on page " << word.Page;
        if (word.Text == "DESCRIPTION")
            ++headingsOnPage[word.Page];
        if (word.Text == "INVOICE") {
            ++titles;
            EXPECT_EQ(word.Page, 1);
        }
        if (word.Text.rfind("Row", 0) != 0)
            continue;
        ++seen[word.Text];
        // The row's invoice number stands at its left on the same line.
        bool numberBeside = false;
        for (const test::PdfWord& other : words) {
            numberBeside = numberBeside || (other.Page == word.Page && other.XMin < word.XMin &&
                                            std::abs(other.YMin - word.YMin) < 0.5 &&
                                            other.Text == invoiceOfMarker[word.Text]);
        }
        EXPECT_TRUE(numberBeside) << word.Text << " without its invoice number";
    }
    for (int row = 1; row <= Rows; ++row) EXPECT_EQ(seen[Marker(row)], 1) << Marker(row);
    EXPECT_EQ(titles, 1);
    for (int page = 1; page <= pages; ++page) {
        EXPECT_GE(headingsOnPage[page], 1) << "no column headings on page " << page;
    }
}

}  // namespace
}  // namespace tw
