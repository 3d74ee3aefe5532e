// Printing through the Qt printer without its dialog: copies as documents each in a file of
// its own, pages within a document, the printable height, the text's place on paper read
// back from the PDF with pdftotext, and a document that cannot be written.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <string>

#include "PdfWords.h"
#include "QtTestApp.h"
#include "platform/qt/QtPrinter.h"

namespace tw {
namespace {

// Letter paper with half-inch margins (10 inches of printable height, origin at (36, 36) pt),
// three copies.
std::unique_ptr<QPrinter> PdfPrinter(const QString& file) {
    auto printer = test::LetterPdf(file.toStdString());
    // More than one copy is set on the device on purpose: the copies test checks that making the
    // printer brings this back to 1.
    printer->setCopyCount(3);
    return printer;
}

// Gives pdftotext's page and word boxes as text, with its error messages mixed in, so that an
// assertion printing the text also shows why the tool failed. The path is quoted for the shell and
// must hold no single quote. If the pipe cannot be opened the result is empty, and no word is
// found in it.
std::string PdfToTextBoxes(const QString& file) {
    const std::string command = "pdftotext -bbox '" + file.toStdString() + "' - 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return {};
    std::string out;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    pclose(pipe);
    return out;
}

int Count(const std::string& text, const std::string& part) {
    int count = 0;
    // Stepping by one character and not by the length of `part` lets overlapping matches count.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The top-left corner in points of the word `word` in pdftotext's boxes, if it is there.
bool FindWord(const std::string& boxes, const std::string& word, double& xMin, double& yMin) {
    // Matching the text together with its surrounding tag ends keeps a word from being found as
    // part of a longer one.
    const std::size_t end = boxes.find(">" + word + "</word>");
    if (end == std::string::npos)
        return false;
    const std::size_t start = boxes.rfind("<word ", end);
    if (start == std::string::npos)
        return false;
    // True only if both coordinates were read; on false the outputs may be unset or half set, so
    // callers must not use them.
    return std::sscanf(boxes.c_str() + start, "<word xMin=\"%lf\" yMin=\"%lf\"", &xMin, &yMin) == 2;
}

// Starts and ends a document for each copy the printer reports, with `pagesEach` pages inside.
// Each page carries a word of its own, so a page that lands in the wrong file or is missing can be
// told apart: the second page of the third copy says COPY3PAGE2.
void PrintCopies(Printer& printer, int pagesEach) {
    for (int copy = 0; copy < printer.Copies(); ++copy) {
        printer.StartDocument();
        for (int page = 0; page < pagesEach; ++page) {
            printer.StartPage();
            Surface& surface = printer.PageSurface();
            surface.SetPageMapping();
            surface.DrawText(100, -200,
                             "COPY" + std::to_string(copy + 1) + "PAGE" + std::to_string(page + 1));
            printer.EndPage();
        }
        printer.EndDocument();
    }
}

// Checks numbering around a file already there: copy 1 takes invoice.pdf, and copies 2 and 3 take
// -3 and -4 because -2 exists.
TEST(QtPrinter, EachCopyIsADocumentInItsOwnFileAndNoneOverwritesAnother) {
    test::TestHost();
    ASSERT_EQ(std::system("command -v pdftotext > /dev/null"), 0)
        << "pdftotext (poppler-utils) is missing";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString first = dir.filePath("invoice.pdf");
    {
        QFile stale(dir.filePath("invoice-2.pdf"));  // left from an earlier run: kept
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("keep me");
    }
    auto qprinter = PdfPrinter(first);
    // Keeps a view of the QPrinter after ownership moves into the printer; it is read before the
    // reset below.
    QPrinter* device = qprinter.get();
    auto printer = qt::MakeQtPrinter(std::move(qprinter), 3);
    EXPECT_EQ(printer->Copies(), 3);
    EXPECT_EQ(device->copyCount(), 1) << "the program's loop prints the copies, not the printer";
    // The paper is 11 inches high less two half-inch margins, so 10 inches, or 1000 units of a
    // hundredth of an inch.
    EXPECT_EQ(printer->PrintableHeight(), 1000);

    PrintCopies(*printer, 2);
    printer.reset();

    QFile stale(dir.filePath("invoice-2.pdf"));
    ASSERT_TRUE(stale.open(QIODevice::ReadOnly));
    EXPECT_EQ(stale.readAll(), QByteArray("keep me"));
    const QString files[] = {first, dir.filePath("invoice-3.pdf"), dir.filePath("invoice-4.pdf")};
    for (int copy = 0; copy < 3; ++copy) {
        const std::string boxes = PdfToTextBoxes(files[copy]);
        // The space after the tag's name matches opening tags that carry attributes, one for each
        // page.
        EXPECT_EQ(Count(boxes, "<page "), 2) << files[copy].toStdString();
        for (int p = 1; p <= 2; ++p) {
            const std::string word = "COPY" + std::to_string(copy + 1) + "PAGE" + std::to_string(p);
            double x = 0, y = 0;
            ASSERT_TRUE(FindWord(boxes, word, x, y)) << word << " not in " << boxes;
            // Unit (100, -200) lies at 36 + 72 = 108 pt across and 36 + 144 = 180 pt down.
            EXPECT_NEAR(x, 108.0, 1.0) << word;
            EXPECT_NEAR(y, 180.0, 2.5) << word;
        }
    }
    EXPECT_THAT(QDir(dir.path()).entryList({QStringLiteral("*.partial")}, QDir::Files),
                ::testing::IsEmpty())
        << "the scratch files were renamed into place";
}

// The error must first show at StartDocument and then stay the same through the rest of the page
// and a second document, so the caller can ask for it after its whole loop.
TEST(QtPrinter, AFileThatCannotBeWrittenFailsTheDocumentAndSaysWhy) {
    test::TestHost();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath("no-such-folder/invoice.pdf");
    auto printer = qt::MakeQtPrinter(PdfPrinter(target), 2);
    EXPECT_TRUE(printer->Ok());
    EXPECT_EQ(printer->ErrorText(), "");
    printer->StartDocument();
    EXPECT_FALSE(printer->Ok());
    EXPECT_EQ(printer->ErrorText(),
              "Cannot write " + target.toStdString() + ": No such file or directory");
    // Drawing on a printer that failed does nothing, and it stays failed.
    printer->StartPage();
    printer->PageSurface().DrawText(0, 0, "lost");
    printer->EndPage();
    printer->EndDocument();
    printer->StartDocument();
    EXPECT_FALSE(printer->Ok());
    EXPECT_EQ(printer->ErrorText(),
              "Cannot write " + target.toStdString() + ": No such file or directory");
}

TEST(QtPrinter, PrintSetupIsTheSystemsPrintDialogAndCancelGivesNoPrinter) {
    QtHost& host = test::TestHost();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    qputenv("HOME", home.path().toLocal8Bit());  // where "Print to File" would write

    // The answer is arranged before PrintSetup is called, because that call returns only with the
    // dialog's outcome.
    test::WhenModal<QPrintDialog>([](QPrintDialog* dialog) { dialog->reject(); });
    EXPECT_EQ(host.PrintSetup(Owner::None(), "Invoice 7"), nullptr);

    QPrinter* chosen = nullptr;
    test::WhenModal<QPrintDialog>([&chosen](QPrintDialog* dialog) {
        chosen = dialog->printer();
        auto* copies = dialog->findChild<QSpinBox*>(QStringLiteral("copies"));
        // The box is looked up by its object name inside Qt's dialog. If it is not found the
        // dialog must still be closed, or PrintSetup would go on waiting.
        if (copies == nullptr) {
            ADD_FAILURE() << "the dialog shows no copy count";
            dialog->reject();
            return;
        }
        copies->setValue(2);
        dialog->accept();
    });
    const std::unique_ptr<Printer> printer = host.PrintSetup(Owner::None(), "Invoice 7");
    ASSERT_NE(printer, nullptr);
    // The chosen count moves to the Printer and the device goes back to 1. Were both left at 2, a
    // loop over Copies() would print 2 * 2 = 4.
    EXPECT_EQ(printer->Copies(), 2);
    EXPECT_EQ(chosen->copyCount(), 1);
    EXPECT_GT(printer->PrintableHeight(), 0);
}

}  // namespace
}  // namespace tw
