// The kept copy and the reprint as real PDF files: the kept copy is PDF/A-1b (its XMP, an
// output intent, every font embedded, a sound structure) on the paper of the print, with the
// printed page's text; the reprint shows the same invoice, marked COPY.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "books/ModeHost.h"
#include "books/Reprint.h"
#include "platform/fake/FakeHost.h"
#include "platform/qt/QtPdfFilePrinter.h"
#include "platform/qt/QtPrinter.h"
#include "printing/InvoicePrinting.h"
#include "printing/KeptCopyRecovery.h"
#include "support/PdfWords.h"
#include "support/RightJustified.h"
#include "support/SampleInvoice.h"
#include "support/TempShop.h"

namespace tw {
namespace {

using test::TempShop;

// Qt allows one application object per process, so it is made on the first call and shared by the
// tests after that. QApplication keeps a reference to argc and uses argv for as long as it lives,
// so both are static rather than locals of the call.
QApplication& App() {
    static int argc = 1;
    static char name[] = "books_pdf_test";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

// The scripted host, printing to a real PDF on A4 and writing real PDF files, the kept copy
// on the paper of the last print as the program's own host does.
class PdfHost : public fake::FakeHost {
public:
    // Takes the path that PrintSetup will print to; nothing is written until a print asks for its
    // printer.
    explicit PdfHost(std::string printed) : printed_(std::move(printed)) {}

    std::unique_ptr<Printer> PrintSetup(Owner, std::string_view) override {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(QString::fromStdString(printed_));
        printer->setPageSize(QPageSize(QPageSize::A4));
        printer->setPageMargins(QMarginsF(0.3, 0.3, 0.3, 0.3), QPageLayout::Inch);
        // Read here because the next statement moves the QPrinter away. PdfFile hands this layout
        // to the kept copy, so a print has to come before a kept copy; until then layout_ is only
        // a default-constructed QPageLayout.
        layout_ = printer->pageLayout();
        return std::make_unique<qt::QtPrinter>(std::move(printer), 1);
    }
    // Only a kept copy follows the last print's A4 paper and 0.3 inch margins. Other kinds get the
    // default layout and need no print before them.
    std::unique_ptr<Printer> PdfFile(std::string_view path, PdfFileKind kind,
                                     std::string_view documentName) override {
        return qt::MakeQtPdfFilePrinter(
            QString::fromStdString(std::string(path)), kind,
            kind == PdfFileKind::Kept ? layout_ : qt::DefaultPdfPageLayout(),
            QString::fromStdString(std::string(documentName)));
    }

private:
    std::string printed_;
    QPageLayout layout_;
};

// Code stays -1 when the pipe could not be opened or the shell did not exit normally, so a check
// against 0 or another exit code fails in those cases too.
struct CommandResult {
    int Code = -1;
    std::string Out;
};

// Runs the command through the shell, with its error output joined to Out so that a failed check
// can show the tool's own message. In a chain such as "cd x && y" the appended redirection covers
// only the last command.
CommandResult RunCommand(const std::string& command) {
    CommandResult result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return result;
    char buffer[4096];
    // Reads to the end before pclose: a tool that writes more than the pipe holds would otherwise
    // block or be cut off. Appending by count keeps any zero bytes in the output.
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        result.Out.append(buffer, n);
    const int status = pclose(pipe);
    // The exit status is defined only for a normal exit, hence the test before it is taken.
    result.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// The layout option keeps words roughly where they stand on the page, so comparing two results
// compares placement as well as wording. The path goes between single quotes and so must not
// contain one. A failed tool is reported with EXPECT, since ASSERT cannot be used in a function
// that returns a value.
std::string Text(const std::string& pdf) {
    const CommandResult text = RunCommand("pdftotext -layout '" + pdf + "' -");
    EXPECT_EQ(text.Code, 0) << "pdftotext (poppler-utils) failed: " << text.Out;
    return text.Out;
}

// Puts one space after each word, the last included, and drops page and position. Callers rely on
// that space when they search for a whole word such as "COPY ".
std::string Words(const std::string& pdf) {
    std::string words;
    for (const test::PdfWord& word : test::ReadPdfWords(pdf).Words) words += word.Text + " ";
    return words;
}

// Gives each test a fresh shop with one customer, A100, the next invoice number 41, no posted
// invoices, and a composed two-line invoice ready to print.
class BooksPdf : public ::testing::Test {
protected:
    BooksPdf() {
        App();
        TempShop::WriteFile(
            "win_f1.pas",
            "A100\r\nHarbor Hardware Co.\r\n1234\r\n17 Dock Street\r\nPort Alden, ME\r\n");
        // The first post takes number 41, and each later one in the same test the next: 42, then
        // 43.
        TempShop::WriteFile("win_f2.pas", "41\r\n");
        TempShop::WriteFile("win_f6.pas", "");
        ResetForNewInvoice(invoice);
        // The amounts agree with each other: 2 x 12.50 = 25.00, plus 3.25 makes 28.25, plus tax of
        // 2.06 makes 30.31. The last item carries END in its final field.
        test::SampleInvoice()
            .Customer(
                {"A100", "Harbor Hardware Co.", "PO Box 1234", "17 Dock Street", "Port Alden, ME"})
            .InvoiceDate("03/05/94")
            .OrderDate("03/01/94")
            .PurchaseOrder("PO-778")
            .Composed()
            .Totals("28.25", "2.06", "$ 30.31")
            .Items({{"2", "HAM16", "Claw hammer, 16 oz", "12.50", "2.06", "25.00", ""},
                    {"1", "ROPE", "Manila rope", "3.25", "0.00", "3.25", "END"}})
            .Into(invoice);
    }

    // The answers are queued first because PrintInvoice asks its questions before it returns. Pass
    // notKept the full text of the message expected when the copy cannot be kept; leave it empty
    // when no such message should come.
    void PrintAndPost(const std::string& notKept = "") {
        host.Answer(fake::Message("Post this invoice to Database?").Yes());
        if (!notKept.empty())
            host.Answer(fake::Message(notKept).Ok());
        PrintInvoice(host, invoice, logo);
        invoice.Posted = false;  // the next call posts a new invoice of the same lines
    }

    // Declaration order matters: printed is built from shop, and host from printed. The shop is
    // also destroyed last, after the members that use its files.
    TempShop shop;
    std::string printed = (shop.Dir() / "printed.pdf").string();
    PdfHost host{printed};
    CurrentInvoice invoice;
    Logo logo;
};

TEST_F(BooksPdf, TheKeptCopyIsPdfABOnThePrintsPaperWithThePrintedText) {
    PrintAndPost();
    const std::string kept = (shop.Dir() / "archive" / "41.pdf").string();
    ASSERT_TRUE(std::filesystem::exists(kept));
    EXPECT_EQ(Text(kept), Text(printed));
    EXPECT_THAT(Text(kept), ::testing::HasSubstr("Invoice Number: 41"));
    // What the next start looks for in a copy cut off before it took its name.
    EXPECT_TRUE(IsWholePdfFile(kept));

    const CommandResult info = RunCommand("pdfinfo '" + kept + "'");
    // A4 is 210 x 297 mm, which is 595.28 x 841.89 points; the pattern accepts the height either
    // cut to 841 or rounded to 842.
    EXPECT_THAT(info.Out, ::testing::ContainsRegex("Page size: +595.* x 84[12].* pts \\(A4\\)"));
    // It says what it is, as the printed file does.
    EXPECT_THAT(info.Out, ::testing::ContainsRegex("^Title: +Invoice 41\n"));
    const CommandResult printedInfo = RunCommand("pdfinfo '" + printed + "'");
    // Captures the whole creator line, so that the two files are compared with each other and not
    // with a fixed text that would have to follow the program.
    const std::regex creator("\nCreator: +(TALLYWICK [^\n]+)\n");
    std::smatch keptCreator, printedCreator;
    ASSERT_TRUE(std::regex_search(info.Out, keptCreator, creator)) << info.Out;
    ASSERT_TRUE(std::regex_search(printedInfo.Out, printedCreator, creator)) << printedInfo.Out;
    EXPECT_EQ(keptCreator[1], printedCreator[1]);
    const CommandResult meta = RunCommand("pdfinfo -meta '" + kept + "'");
    EXPECT_THAT(meta.Out, ::testing::ContainsRegex("<dc:title>.*Invoice 41.*</dc:title>"));
    // XMP may hold a property as an element or as an attribute, so the value may follow either >
    // or =". Part 1 with conformance B is what declares PDF/A-1b.
    EXPECT_THAT(meta.Out, ::testing::ContainsRegex("pdfaid:part(>|=\")1"));
    EXPECT_THAT(meta.Out, ::testing::ContainsRegex("pdfaid:conformance(>|=\")B"));

    QFile file(QString::fromStdString(kept));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Searching the raw bytes works because PDF/A-1 builds on PDF 1.4, which has no compressed
    // object streams: dictionary names stand in the file as plain text.
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.contains("/OutputIntents")) << "no output intent";
    EXPECT_TRUE(bytes.contains("/GTS_PDFA1")) << "no PDF/A output intent";

    const CommandResult fonts = RunCommand("pdffonts '" + kept + "'");
    ASSERT_EQ(fonts.Code, 0) << fonts.Out;
    std::istringstream lines(fonts.Out);
    std::string line;
    int fontLines = 0;
    for (int n = 0; std::getline(lines, line); ++n) {
        if (n < 2)
            continue;  // the heading and its rule
        ++fontLines;
        // name, type, encoding, then "emb sub uni object ID"
        EXPECT_THAT(line, ::testing::ContainsRegex(" yes +(yes|no) +(yes|no) +[0-9]+ +[0-9]+ *$"))
            << "a font not embedded: " << line;
    }
    // Without this, a file that lists no fonts would pass the loop without a single check.
    EXPECT_GT(fontLines, 0);

    // qpdf also exits with a non-zero code for mere warnings, so the copy has to pass without
    // them.
    const CommandResult check = RunCommand("qpdf --check '" + kept + "'");
    EXPECT_EQ(check.Code, 0) << "qpdf (Debian's qpdf) says: " << check.Out;
    EXPECT_THAT(check.Out, ::testing::HasSubstr("No syntax or stream encoding errors found"));
}

TEST_F(BooksPdf, AnotherNumberAddsAFileAndAStaleOneIsLeftAsItIs) {
    PrintAndPost();
    // Put in the way of the third post: the second takes 42, and the third then finds its file
    // name in use.
    TempShop::WriteFile("archive/43.pdf", "stale");
    PrintAndPost();  // 42
    PrintAndPost(
        "Invoice 43 was posted, but its copy could not be kept.\rarchive/43.pdf exists "
        "already.");
    EXPECT_TRUE(std::filesystem::exists("archive/41.pdf"));
    EXPECT_THAT(Text((shop.Dir() / "archive" / "42.pdf").string()),
                ::testing::HasSubstr("Invoice Number: 42"));
    EXPECT_EQ(TempShop::ReadFile("archive/43.pdf"), "stale");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("archive"))
        names.push_back(entry.path().filename().string());
    // Exactly these three names: the refused copy leaves no partial file behind under another
    // name. A directory is listed in no set order, hence the unordered match.
    EXPECT_THAT(names, ::testing::UnorderedElementsAre("41.pdf", "42.pdf", "43.pdf"));
    // The post stands although its copy was refused: invoice 43 is still recorded.
    EXPECT_THAT(TempShop::ReadFile("win_f6.pas"), ::testing::HasSubstr("*43\r\n"));
}

TEST_F(BooksPdf, TheReprintShowsTheArchivedInvoiceMarkedCopy) {
    PrintAndPost();
    std::ostringstream err;
    ModeHost modes(err, &host);
    const std::string copy = (shop.Dir() / "copy.pdf").string();
    ASSERT_EQ(Reprint(modes, "41", copy, err), 0) << err.str();
    // No notice is expected here, as account A100 is still on file.
    EXPECT_EQ(err.str(), "");

    // Compares words and not layout, because the added mark and a different paper may shift the
    // text. Exactly one "COPY " is taken out, four letters and the space, so a second mark or any
    // other difference makes the comparison fail.
    std::string reprinted = Words(copy);
    const std::size_t mark = reprinted.find("COPY ");
    ASSERT_NE(mark, std::string::npos) << reprinted;
    reprinted.erase(mark, 5);
    EXPECT_EQ(reprinted, Words((shop.Dir() / "archive" / "41.pdf").string()));
}

// Each run of the program on its own, as a user runs it again: the same bytes with the clock
// fixed, titled, and on the system's paper as Print to File takes it. Without a fixed order of
// its fonts, one in two runs of two fonts orders them alike, so eight runs are compared.
TEST_F(BooksPdf, TwoReprintsAreTheSameBytesTitledOnTheSystemsPaper) {
    ASSERT_EQ(RunCommand("command -v faketime").Code, 0)
        << "faketime is not installed (scripts/setup-deps.sh --tests installs it)";
    PrintAndPost();
    std::set<std::string> copies;
    // If chance ordered the fonts, the seven later runs would each match the first one time in
    // two, and all of them only once in 128.
    for (int run = 0; run < 8; ++run) {
        const std::string file = (shop.Dir() / ("copy" + std::to_string(run) + ".pdf")).string();
        // The program takes "." as the shop, hence the cd first. Options already in ASAN_OPTIONS
        // are kept and the new one is added after them. A faketime date without a leading @ holds
        // the clock still; with one it would run on, and times written into the files could
        // differ.
        const CommandResult reprint = RunCommand(
            "cd '" + shop.Dir().string() + "' && PAPERSIZE=letter " +
            // A sanitizer build's program takes faketime's library loaded before its own.
            "ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:verify_asan_link_order=0\" " +
            "faketime -f '2027-01-02 03:04:05' '" TW_PROGRAM "' --reprint . 41 '" + file + "'");
        ASSERT_EQ(reprint.Code, 0) << reprint.Out;
        QFile pdf(QString::fromStdString(file));
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
        copies.insert(pdf.readAll().toStdString());
        const CommandResult info = RunCommand("pdfinfo '" + file + "'");
        EXPECT_THAT(info.Out, ::testing::ContainsRegex("^Title: +Invoice 41\n"));
        EXPECT_THAT(info.Out, ::testing::ContainsRegex("\nCreator: +TALLYWICK "));
        // Letter is 8.5 x 11 inches, 612 x 792 points at 72 to the inch. The invoice was printed
        // on A4, so this size can only come from PAPERSIZE.
        EXPECT_THAT(info.Out, ::testing::ContainsRegex("Page size: +612 x 792 pts \\(letter\\)"));
    }
    EXPECT_EQ(copies.size(), 1u) << "the reprints differ";
}

TEST_F(BooksPdf, AReprintOfMoreThan21LinesGoesOnToASecondPage) {
    // The record starts with the number, the account, two dates and the purchase order. GONE is
    // not among the customers the fixture wrote, which brings out the notice checked below.
    std::string record = "*7\r\nGONE\r\n03/05/94\r\n03/01/94\r\nPO-9\r\n";
    for (int i = 1; i <= 25; ++i) {
        constexpr auto right = test::RightJustified;
        record += right("1", 15) + right("C" + std::to_string(i), 15) + right("Thing", 55) +
                  right("1.00", 15) + right("1.00", 15) + right("25.00", 15) + right("0.00", 15) +
                  right("$ 25.00", 15) + right(i == 25 ? "END" : "", 5) + "\r\n";
    }
    TempShop::WriteFile("win_f6.pas", record);
    std::ostringstream err;
    ModeHost modes(err, &host);
    const std::string copy = (shop.Dir() / "long.pdf").string();
    // A missing account is only a notice: the reprint still succeeds with 0.
    ASSERT_EQ(Reprint(modes, "7", copy, err), 0) << err.str();
    EXPECT_EQ(err.str(),
              "tallywick: account GONE of invoice 7 is no longer on file; the bill-to shows the "
              "account number alone\n");

    const test::PdfWords words = test::ReadPdfWords(copy);
    ASSERT_EQ(words.Pages, 2);
    std::string first, second;
    for (const test::PdfWord& word : words.Words)
        (word.Page == 1 ? first : second) += word.Text + " ";
    EXPECT_THAT(first, ::testing::HasSubstr(" C21 "));
    EXPECT_THAT(first, ::testing::Not(::testing::HasSubstr(" C22 ")));
    // Each item costs 1.00, so 25.00 can only come from the totals, which belong on the last page
    // alone.
    EXPECT_THAT(first, ::testing::Not(::testing::HasSubstr("25.00")));
    EXPECT_THAT(second, ::testing::HasSubstr(" C22 "));
    EXPECT_THAT(second, ::testing::HasSubstr("$ 25.00"));
    for (const std::string* page : {&first, &second}) {
        EXPECT_THAT(*page, ::testing::HasSubstr("COPY"));
        EXPECT_THAT(*page, ::testing::HasSubstr("Invoice Number: 7"));
        EXPECT_THAT(*page, ::testing::HasSubstr("GONE"));
    }
}

TEST_F(BooksPdf, AnInvoiceNeverPostedIsExitCode2) {
    // The fixture's invoice is never printed here, so there is no record to find. The refusal has
    // to come before the output file is created, as the last check shows.
    std::ostringstream err;
    ModeHost modes(err, &host);
    EXPECT_EQ(Reprint(modes, "99", (shop.Dir() / "x.pdf").string(), err), 2);
    EXPECT_EQ(err.str(), "tallywick: invoice 99 was never posted\n");
    EXPECT_FALSE(std::filesystem::exists(shop.Dir() / "x.pdf"));
}

}  // namespace
}  // namespace tw
