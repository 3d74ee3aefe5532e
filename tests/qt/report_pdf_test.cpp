// The invoice report printed through the Qt printer into a PDF and read back with
// pdftotext: every row on paper, over as many pages as the layout takes, inside the
// printable area; a continued block under its account line marked "(continued)", its company
// line and the headings; every page numbered at its foot; the invoices of an account no longer
// on file in a block of their own; no two words of a line overlapping. The second page is kept
// as a picture in the screenshots folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/QtPrinter.h"
#include "report/Report.h"
#include "support/ErrorPrinting.h"
#include "support/PdfWords.h"
#include "support/QtTestApp.h"
#include "support/ReportFixtures.h"
#include "support/TempShop.h"

namespace tw {
namespace {

// Words share a line when pdftotext gives them one top and one bottom.
bool SameLine(const test::PdfWord& a, const test::PdfWord& b) {
    return a.Page == b.Page && std::abs(a.YMin - b.YMin) < 0.5 && std::abs(a.YMax - b.YMax) < 0.5;
}

// The words of each line of a page, top to bottom, each line's left to right, as one text.
std::vector<std::string> PageLines(const std::vector<test::PdfWord>& words, int page) {
    std::vector<std::vector<test::PdfWord>> lines;
    for (const test::PdfWord& word : words) {
        if (word.Page != page)
            continue;
        std::size_t i = 0;
        while (i < lines.size() && !SameLine(lines[i].front(), word)) ++i;
        if (i == lines.size())
            lines.emplace_back();
        lines[i].push_back(word);
    }
    std::sort(lines.begin(), lines.end(),
              [](const auto& a, const auto& b) { return a.front().YMin < b.front().YMin; });
    std::vector<std::string> texts;
    for (std::vector<test::PdfWord>& line : lines) {
        std::sort(line.begin(), line.end(),
                  [](const test::PdfWord& a, const test::PdfWord& b) { return a.XMin < b.XMin; });
        std::string text;
        for (const test::PdfWord& word : line) text += (text.empty() ? "" : " ") + word.Text;
        texts.push_back(text);
    }
    return texts;
}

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
    // is a marker of its own, its invoice number that of its record. The last records are of
    // Z900, an account deleted from the customer file.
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
        database += test::InvoiceRecord(number,
                                        row <= 120   ? "A100"
                                        : row <= 140 ? "C300"
                                                     : "Z900",
                                        items);
    }
    test::TempShop::WriteFile("win_f1.pas", test::CustomerLines("A100", "Acme") +
                                                test::CustomerLines("B200", "Bolt") +
                                                test::CustomerLines("C300", "Cogs"));
    test::TempShop::WriteFile("win_f6.pas", database);

    // Letter paper with half-inch margins: 10 inches printable, origin at (36, 36) pt.
    const std::string file = out.filePath("report.pdf").toStdString();
    std::unique_ptr<Printer> printer = std::make_unique<qt::QtPrinter>(test::LetterPdf(file), 1);
    ASSERT_EQ(printer->PrintableHeight(), 1000);
    ASSERT_EQ(printer->StartDocument(), std::nullopt);
    DrawReportOnPrinter(host, *printer);
    ASSERT_EQ(printer->EndDocument(), std::nullopt);
    printer.reset();

    test::RecordedPages layout(1000);
    DrawReport(host, layout);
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

    // No two words of a line overlap.
    for (std::size_t i = 0; i < words.size(); ++i) {
        for (std::size_t j = i + 1; j < words.size(); ++j) {
            const test::PdfWord& a = words[i];
            const test::PdfWord& b = words[j];
            if (SameLine(a, b)) {
                EXPECT_TRUE(a.XMax <= b.XMin + 0.1 || b.XMax <= a.XMin + 0.1)
                    << "\"" << a.Text << "\" runs into \"" << b.Text << "\" on page " << a.Page;
            }
        }
    }

    // Every page ends with its number, below every other line; a page that goes on with
    // A100's rows opens with its account line marked, its company line and the headings.
    const std::string headings = "INV DATE QUAN CODE DESCRIPTION TAX TOTAL WITH TAX";
    int continued = 0;
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        const std::vector<std::string> lines = PageLines(words, page);
        ASSERT_GE(lines.size(), 4u);
        EXPECT_EQ(lines.back(), "Page " + std::to_string(page) + " of " + std::to_string(pages));
        if (page > 1 && lines[0] == "Account No.: A100 (continued)") {
            ++continued;
            EXPECT_EQ(lines[1], "Company: Acme");
            EXPECT_EQ(lines[2], headings);
        }
    }
    EXPECT_EQ(continued, 2) << "A100's 120 rows take three pages";

    // Z900's invoices close the report under a block of its own.
    const std::vector<std::string> last = PageLines(words, pages);
    const auto z900 = std::find(last.begin(), last.end(), "Account No.: Z900");
    ASSERT_NE(z900, last.end());
    ASSERT_GE(last.end() - z900, 5);
    EXPECT_EQ(z900[1], "Company: (not on file)");
    EXPECT_EQ(z900[2], headings);
    EXPECT_EQ(z900[3], "5139 03/05/94 139 C0 Row0139 0.00 139.00");
    // The report ends with the sums over its 50 invoices, just above the page's foot.
    EXPECT_EQ(last.end()[-2], "All 50 posted invoices 0.00 499.50 540.50");

    // Amounts stand right-aligned, so each column's decimal points line up: every amount that
    // ends in the TOTAL column ends where the others do. No line's words reach into the next
    // line's.
    std::vector<double> totalEnds;
    for (const test::PdfWord& word : words) {
        const bool amount = word.Text.find('.') != std::string::npos &&
                            word.Text.find_first_not_of("0123456789.") == std::string::npos;
        if (amount && word.XMax > 36 + 0.72 * 470 && word.XMax <= 36 + 0.72 * 540 + 0.5)
            totalEnds.push_back(word.XMax);
    }
    ASSERT_GT(totalEnds.size(), 150u);
    for (const double end : totalEnds) EXPECT_NEAR(end, totalEnds.front(), 0.2);

    // The second page as it prints: a continued block and the page's foot.
    const std::string screenshots = TW_E2E_SCREENSHOTS;
    QDir().mkpath(QString::fromStdString(screenshots));
    const std::string keep = "pdftoppm -png -r 96 -f 2 -l 2 -singlefile '" + file + "' '" +
                             screenshots + "/report-continued-page'";
    EXPECT_EQ(std::system(keep.c_str()), 0) << keep;
}

}  // namespace
}  // namespace tw
