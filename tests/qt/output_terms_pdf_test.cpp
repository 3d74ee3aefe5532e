// The terms and due date of a shop keeping receivables, printed to PDF and read back with
// `pdftotext -bbox`: below the account number, each word inside its room (labels from the bar
// at 330 to 510, values to the frame's rule at 625), clear of the account number's line above
// and of the grey band at -330 below; and no such words without a journal. A picture of the
// page is kept with the end-to-end screenshots.
#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdlib>
#include <string>
#include <vector>

#include "page/InvoicePage.h"
#include "platform/fake/FakeHost.h"
#include "platform/qt/QtSurface.h"
#include "support/PdfWords.h"
#include "support/QtTestApp.h"
#include "support/SampleInvoice.h"
#include "support/TempShop.h"

namespace tw {
namespace {

using test::PdfWord;
using test::TempShop;

double Pt(int units) {
    return 36 + 0.72 * units;
}

class TermsOnPaper : public ::testing::Test {
protected:
    TermsOnPaper() {
        EXPECT_EQ(
            std::system("command -v pdftotext > /dev/null && command -v pdftoppm > /dev/null"), 0)
            << "pdftotext and pdftoppm (poppler-utils) are missing";
        test::TestHost();
        TempShop::WriteFile("win_f2.pas", "1001\r\n");
    }

    // The words of the page printed with the widest account number the program takes.
    std::vector<PdfWord> PrintedWords(const std::string& stem) {
        fake::FakeHost host;
        host.SetToday(2027, 1, 3);
        CurrentInvoice invoice = test::SampleInvoice()
                                     .Customer({std::string(50, 'W'), "Acme Hardware", "",
                                                "12 Elm Street", "Springfield IL 62701"})
                                     .InvoiceDate("12/20/26")
                                     .Composed();
        const std::string pdf = out.filePath(QString::fromStdString(stem + ".pdf")).toStdString();
        {
            std::unique_ptr<QPrinter> printer = test::LetterPdf(pdf);
            QPainter painter;
            EXPECT_TRUE(painter.begin(printer.get()));
            qt::QtSurface surface(painter, printer->resolution(), printer->resolution(), QPoint());
            DrawCurrentInvoicePage(surface, invoice, Logo(), host);
            painter.end();
        }
        const std::string dir = TW_E2E_SCREENSHOTS;
        QDir().mkpath(QString::fromStdString(dir));
        const std::string command = "pdftoppm -png -r 96 '" + pdf + "' '" + dir + "/" + stem + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return test::ReadPdfWords(pdf).Words;
    }

    TempShop shop;
    QTemporaryDir out;
};

TEST_F(TermsOnPaper, StandBelowTheAccountNumberInTheirRoomsAboveTheBand) {
    TempShop::WriteFile("receivables-journal.pas",
                        "#1\r\nopening\r\n2027-01-01\r\n\r\n0.00\r\nopen\r\n0\r\n");
    TempShop::WriteFile("payment-terms.pas", "45\r\n");
    const std::vector<PdfWord> words = PrintedWords("invoice-terms");
    struct Expected {
        const char* Text;
        int Left, Right;  // the room, in page units
    };
    // 12/20/26 plus 45 days is 02/03/27.
    const Expected expected[] = {{"Terms:", 335, 510}, {"Net", 514, 625},   {"45", 514, 625},
                                 {"Due", 335, 510},    {"Date:", 335, 510}, {"02/03/27", 514, 625}};
    double accountBottom = 0;
    for (const PdfWord& word : words) {
        if (word.Text == std::string(50, 'W'))
            accountBottom = word.YMax;
    }
    ASSERT_GT(accountBottom, 0) << "the account number is not printed";
    for (const Expected& want : expected) {
        const PdfWord* found = nullptr;
        for (const PdfWord& word : words) {
            if (word.Text == want.Text && word.YMin > Pt(290) && word.YMin < Pt(330))
                found = &word;
        }
        ASSERT_NE(found, nullptr) << want.Text << " is not printed below the account number";
        EXPECT_GE(found->XMin, Pt(want.Left) - 0.5) << want.Text;
        EXPECT_LE(found->XMax, Pt(want.Right) + 0.5) << want.Text;
        EXPECT_GE(found->YMin, accountBottom - 0.5) << want.Text << " runs into the account line";
        EXPECT_LE(found->YMax, Pt(330) + 0.5) << want.Text << " runs into the grey band";
    }
}

TEST_F(TermsOnPaper, NoneWithoutAJournal) {
    TempShop::WriteFile("payment-terms.pas", "45\r\n");
    for (const PdfWord& word : PrintedWords("invoice-no-terms"))
        EXPECT_TRUE(word.Text != "Terms:" && word.Text != "Due") << word.Text;
}

}  // namespace
}  // namespace tw
