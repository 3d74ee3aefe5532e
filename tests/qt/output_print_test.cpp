// "Print" onto real PDF files through the Qt printer: each copy its own one-page document in a
// file of its own, all showing the number that is then posted.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrinter>
#include <cstdio>
#include <memory>
#include <regex>
#include <string>

#include "platform/fake/FakeHost.h"
#include "platform/qt/QtPrinter.h"
#include "printing/InvoicePrinting.h"
#include "support/SampleInvoice.h"
#include "support/TempShop.h"

namespace tw {
namespace {

using test::TempShop;

// The application object keeps a reference to argc and uses argv for as long as it lives, so all
// of them are static. Repeated calls return the one instance, built on the first call.
QApplication& App() {
    static int argc = 1;
    static char name[] = "output_print_test";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

// The scripted host, with a real printer writing PDFs where the print dialog would print.
class PdfPrintingHost : public fake::FakeHost {
public:
    PdfPrintingHost(std::string fileName, int copies)
        : fileName_(std::move(fileName)), copies_(copies) {}

    // Builds a fresh QPrinter on each call and logs the call as the scripted host would. The owner
    // is ignored since no dialog opens.
    std::unique_ptr<Printer> PrintSetup(Owner, std::string_view documentName) override {
        AddLog("print-setup pdf");
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // A string_view need not end in a null, so its length is passed along.
        printer->setDocName(
            QString::fromLatin1(documentName.data(), qsizetype(documentName.size())));
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(QString::fromStdString(fileName_));
        printer->setPageSize(QPageSize(QPageSize::Letter));
        printer->setPageMargins(QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch);
        // The copy count goes to QtPrinter rather than to the QPrinter, whose single output name
        // the further copies' names are derived from.
        return std::make_unique<qt::QtPrinter>(std::move(printer), copies_);
    }

private:
    std::string fileName_;
    int copies_;
};

// Returns what the command writes to standard output. A non-zero exit fails the test, yet the text
// read so far is still returned.
std::string CommandOutput(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "could not run " << command;
        return out;
    }
    char buffer[4096];
    // Reads until fread yields 0, so the command can finish writing before pclose waits for it.
    // The buffer has no terminating null, hence the explicit n.
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    if (pclose(pipe) != 0) {
        ADD_FAILURE() << command << " failed (pdftotext and pdfinfo come with poppler-utils)";
    }
    return out;
}

// The shop starts at number 41 with an empty database, so both the printed number and the effects
// of posting can be told exactly.
TEST(PrintToPdf, ThreeCopiesAreThreeOnePageFilesThenPostingAdvancesTheNumber) {
    App();
    TempShop shop;
    TempShop::WriteFile("win_f2.pas", "41\r\n");
    TempShop::WriteFile("win_f6.pas", "");
    CurrentInvoice invoice;
    ResetForNewInvoice(invoice);
    invoice.LogoVisible = true;
    test::SampleInvoice()
        .Customer({"A100", "Harbor Hardware Co.", "PO Box 1234", "17 Dock Street",
                   "Port Alden, ME 04001"})
        .InvoiceDate("03/05/94")
        .OrderDate("03/05/94")
        .PurchaseOrder("PO-778")
        .Composed()
        .Totals("25.00", "2.06", "$ 27.06")
        .Items({{"2", "HAMMER", "Claw hammer, 16 oz", "12.50", "2.06", "25.00", "END"}})
        .Into(invoice);
    Logo logo;

    const std::string pdf = (shop.Dir() / "invoice.pdf").string();
    PdfPrintingHost host(pdf, 3);
    // The answer has to be queued before PrintInvoice runs, as the question comes up during that
    // call.
    host.Answer(fake::Message("Post this invoice to Database?").Yes());
    PrintInvoice(host, invoice, logo);

    // The first copy keeps the given name; later ones get -2 and -3 before the extension.
    const std::string files[] = {pdf, (shop.Dir() / "invoice-2.pdf").string(),
                                 (shop.Dir() / "invoice-3.pdf").string()};
    for (const std::string& file : files) {
        ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(file))) << file;
        // The newlines on both sides pin the whole line, so a count of 10 does not match.
        EXPECT_TRUE(
            std::regex_search(CommandOutput("pdfinfo '" + file + "'"), std::regex("\nPages: +1\n")))
            << file;
        // The layout option keeps a label and its value on one line, as "Invoice Number: 41"
        // needs; the final dash sends the text to standard output.
        const std::string text = CommandOutput("pdftotext -layout '" + file + "' -");
        for (const char* expected :
             {"BILL TO:", "Harbor Hardware Co.", "PO Box 1234", "Invoice Number: 41",
              "Claw hammer, 16 oz", "$ 27.06", "Thank You, Please Call Again"}) {
            EXPECT_NE(text.find(expected), std::string::npos) << expected << " in " << file;
        }
    }
    // Three copies mean three files in all, not an original plus three.
    EXPECT_FALSE(
        QFileInfo::exists(QString::fromStdString((shop.Dir() / "invoice-4.pdf").string())));
    EXPECT_EQ(TempShop::ReadFile("win_f2.pas"), "42\r\n");
    // The five characters are the star, 4, 1 and the line end.
    EXPECT_EQ(TempShop::ReadFile("win_f6.pas").substr(0, 5), "*41\r\n");
}

}  // namespace
}  // namespace tw
