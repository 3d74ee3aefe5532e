// A full invoice on paper: a catalogue and a manual invoice of 21 lines, composed through the
// entry commands as a user answers them, printed to PDF and read back with `pdftotext -bbox`.
// Every row lies inside the form, above the double rule under the items, and the totals are
// those of the 21 lines. The printed pages are kept with the end-to-end screenshots.
#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "page/InvoicePage.h"
#include "platform/qt/QtSurface.h"
#include "support/EntrySession.h"
#include "support/PdfWords.h"
#include "support/QtTestApp.h"

namespace tw::test {
namespace {

// Page units in points on LetterPdf's paper.
double Pt(int units) {
    return 36 + 0.72 * units;
}

struct EntryCase {
    const char* Name;
    std::function<void(Host&, CurrentInvoice&)> Run;
    std::function<Steps(int)> Line;  // the prompts of line n (from 1): n of W1 at 1.25
    std::string AccountCaption;
};
void PrintTo(const EntryCase& row, std::ostream* out) {
    *out << row.Name;
}

const EntryCase Entries[] = {
    {"Catalogue", RunAutoInvoice,
     [](int n) {
         return Steps{
             Ask("CODE  NUMBER", n == 1 ? "G2" : "W1", Type("W1")),
             Ask("QUANITY", n == 1 ? "3" : std::to_string(n - 1), Type(std::to_string(n)))};
     },
     "ERROR"},
    {"Manual", RunManualInvoice,
     [](int n) {
         return Steps{Ask("CODE  NUMBER", n == 1 ? "G2" : "W1", Type("W1")),
                      Ask("DESCRIPTION", n == 1 ? "Gadget" : "Widget", Type("Widget")),
                      Ask("UNIT PRICE", n == 1 ? "4.00" : "1.25", Type("1.25")),
                      Ask("QUANITY", n == 1 ? "3" : std::to_string(n - 1), Type(std::to_string(n))),
                      Question(" TAX?", "Is Product Taxable?", Yes)};
     },
     ""},
};

class FullInvoiceOnPaper : public EntryShop, public ::testing::WithParamInterface<EntryCase> {
protected:
    FullInvoiceOnPaper() {
        TestHost();
        EXPECT_EQ(
            std::system("command -v pdftotext > /dev/null && command -v pdftoppm > /dev/null"), 0)
            << "pdftotext and pdftoppm (poppler-utils) are missing";
    }
};

TEST_P(FullInvoiceOnPaper, TwentyOneLinesPrintInsideTheForm) {
    TempShop::WriteFile("win_f2.pas", "1001\r\n");
    Steps steps = AcmeHeader();
    for (int n = 1; n <= 21; ++n) {
        steps = Join({steps, GetParam().Line(n)});
        if (n < 21)
            steps.push_back(AnotherProduct(Yes));
    }
    steps.push_back(MessageStep("Invoice Full",
                                "This invoice is full: it holds 21 lines, as many as its page has "
                                "room for.\r\rPut further lines on a new invoice.",
                                "information ok", MessageResult::Ok));
    steps.push_back(Repaint());
    const std::vector<std::string> expected = Script(host, steps, GetParam().AccountCaption);
    GetParam().Run(host, invoice);
    ASSERT_EQ(Transcript(host), expected);
    ASSERT_EQ(invoice.Items.Size(), 21u);

    QTemporaryDir out;
    const std::string pdf = out.filePath("invoice.pdf").toStdString();
    {
        std::unique_ptr<QPrinter> printer = LetterPdf(pdf);
        QPainter painter;
        ASSERT_TRUE(painter.begin(printer.get()));
        qt::QtSurface surface(painter, printer->resolution(), printer->resolution(), QPoint());
        const Logo logo;
        DrawCurrentInvoicePage(surface, invoice, logo, host);
        painter.end();
    }
    const std::string dir = TW_E2E_SCREENSHOTS;
    QDir().mkpath(QString::fromStdString(dir));
    const std::string keep = "pdftoppm -png -r 96 -singlefile '" + pdf + "' '" + dir +
                             "/full-invoice-" + GetParam().Name + "'";
    EXPECT_EQ(std::system(keep.c_str()), 0) << keep;

    const std::vector<PdfWord> words = ReadPdfWords(pdf).Words;
    // Row n hangs from y = -365 - 15 n; its words (quantity, code, description, price, total)
    // lie between the heading box (-376) and the double rule under the items (-700).
    for (int n = 1; n <= 21; ++n) {
        const double top = Pt(365 + 15 * n);
        std::vector<std::string> row;
        for (const PdfWord& word : words) {
            if (std::abs(word.YMin - top) < 3.0) {
                row.push_back(word.Text);
                EXPECT_GT(word.YMin, Pt(376)) << word.Text << " of row " << n;
                EXPECT_LT(word.YMax, Pt(700))
                    << word.Text << " of row " << n << " crosses the rule";
            }
        }
        const std::string quantity = std::to_string(n);
        EXPECT_EQ(row, (std::vector<std::string>{quantity, "W1", "Widget", "1.25",
                                                 FormatAmount(n * ParseAmount("1.25"))}))
            << "row " << n;
    }
    // The totals, below the rule where they belong: those of the 21 lines.
    auto at = [&words](const std::string& text, int y) {
        for (const PdfWord& word : words) {
            if (word.Text == text && std::abs(word.YMin - Pt(y)) < 3.0)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(at("288.75", 725)) << "the sub total";
    EXPECT_TRUE(at(TaxTotalText(invoice.Amounts), 740)) << "the tax";
    EXPECT_TRUE(at(GrandTotalText(invoice.Amounts).substr(2), 774)) << "the grand total";
}

INSTANTIATE_TEST_SUITE_P(BothEntries, FullInvoiceOnPaper, ::testing::ValuesIn(Entries),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace tw::test
