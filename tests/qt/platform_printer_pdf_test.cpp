// Printing through the Qt printer: copies as documents each in a file of its own, pages within
// a document, the printable height, the text's place on paper read back from the PDF with
// pdftotext, a document that cannot be written or whose path is no regular file, the PDF's
// name and maker (pdfinfo), and the logo kept exactly and in grey when asked (pdfimages).
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "logo/Logo.h"
#include "platform/qt/QtPrinter.h"
#include "support/ErrorPrinting.h"
#include "support/PdfWords.h"
#include "support/QtTestApp.h"

namespace tw {
namespace {

// Prints through QtPrinter into PDF files in temporary folders, then reads the results back with
// the poppler command-line tools and compares text positions, document details and pixels with
// what was drawn. The helpers follow the order a printer expects: start a document, start a page,
// set the page mapping, draw, end the page, end the document. A failure comes back as an optional
// value from starting or ending a document, and the drawing calls in between report nothing. The
// tools run through a shell, and the tests that need one first check that it is installed.
std::string Output(const std::string& command);

// Letter paper with half-inch margins (10 inches of printable height, origin at (36, 36) pt),
// three copies.
std::unique_ptr<QPrinter> PdfPrinter(const QString& file) {
    auto printer = test::LetterPdf(file.toStdString());
    // The count is set on the Qt printer so that a test can see QtPrinter put it back to one.
    printer->setCopyCount(3);
    return printer;
}

std::string PdfToTextBoxes(const QString& file) {
    // The quotes keep a path with blanks in one piece, "-" sends the result to standard output,
    // and the tool's error text is merged in so that a failed check can show it.
    return Output("pdftotext -bbox '" + file.toStdString() + "' - 2>&1");
}

std::string Output(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    // A command that cannot be started gives an empty string; the exit status of one that ran is
    // not passed on.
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
    // The search resumes one character after each hit, so overlapping matches count too: "aa" is
    // found twice in "aaa".
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The top-left corner in points of the word `word` in pdftotext's boxes, if it is there.
bool FindWord(const std::string& boxes, const std::string& word, double& xMin, double& yMin) {
    // The bracket before the word and the tag after it make this a match of the whole word, so
    // COPY1PAGE1 is not found inside a longer one.
    const std::size_t end = boxes.find(">" + word + "</word>");
    if (end == std::string::npos)
        return false;
    // The coordinates are attributes of the opening tag, so the search goes backwards from the
    // word to the nearest one.
    const std::size_t start = boxes.rfind("<word ", end);
    if (start == std::string::npos)
        return false;
    // Succeeds only if both numbers were read; a word that is not found leaves xMin and yMin
    // untouched.
    return std::sscanf(boxes.c_str() + start, "<word xMin=\"%lf\" yMin=\"%lf\"", &xMin, &yMin) == 2;
}

// Each copy printed in full, whatever its start gave; the last copy's failure, if any.
std::optional<Failure> PrintCopies(Printer& printer, int pagesEach) {
    std::optional<Failure> failed;
    // The caller makes the copies by printing the whole document once for each, as the program
    // does.
    for (int copy = 0; copy < printer.Copies(); ++copy) {
        // This result is replaced by that of EndDocument, which must therefore report a failed
        // start again.
        failed = printer.StartDocument();
        for (int page = 0; page < pagesEach; ++page) {
            printer.StartPage();
            Surface& surface = printer.PageSurface();
            surface.SetPageMapping();
            // Heights are negative going down the page. The text names its copy and page, so every
            // page of every file can be told apart.
            surface.DrawText(100, -200,
                             "COPY" + std::to_string(copy + 1) + "PAGE" + std::to_string(page + 1));
            printer.EndPage();
        }
        failed = printer.EndDocument();
    }
    return failed;
}

TEST(QtPrinter, EachCopyIsADocumentInItsOwnFileAndNoneOverwritesAnother) {
    test::TestHost();
    ASSERT_EQ(std::system("command -v pdftotext > /dev/null"), 0)
        << "pdftotext (poppler-utils) is missing";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString first = dir.filePath("invoice.pdf");
    {
        // The enclosing block closes the file, so its bytes are written before printing starts.
        QFile stale(dir.filePath("invoice-2.pdf"));  // left from an earlier run: kept
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("keep me");
    }
    auto qprinter = PdfPrinter(first);
    // Ownership of the Qt printer moves into QtPrinter on the next line; this plain pointer is for
    // looking at it afterwards and is not used once the printer is reset.
    QPrinter* device = qprinter.get();
    auto printer = std::make_unique<qt::QtPrinter>(std::move(qprinter), 3);
    EXPECT_EQ(printer->Copies(), 3);
    EXPECT_EQ(device->copyCount(), 1) << "the program's loop prints the copies, not the printer";
    // Letter paper is 11 inches high; less two half-inch margins that is 10 inches, or 1000 units
    // of a hundredth of an inch.
    EXPECT_EQ(printer->PrintableHeight(), 1000);

    EXPECT_EQ(PrintCopies(*printer, 2), std::nullopt);
    // The printer is destroyed before its files are examined.
    printer.reset();

    QFile stale(dir.filePath("invoice-2.pdf"));
    ASSERT_TRUE(stale.open(QIODevice::ReadOnly));
    EXPECT_EQ(stale.readAll(), QByteArray("keep me"));
    // The name invoice-2.pdf is taken, so the second copy moves on to 3 and the third to 4.
    const QString files[] = {first, dir.filePath("invoice-3.pdf"), dir.filePath("invoice-4.pdf")};
    for (int copy = 0; copy < 3; ++copy) {
        const std::string boxes = PdfToTextBoxes(files[copy]);
        // The blank after "<page" limits the count to opening tags with attributes.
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

TEST(QtPrinter, AFileThatCannotBeWrittenFailsTheDocumentAndSaysWhy) {
    test::TestHost();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath("no-such-folder/invoice.pdf");
    // Two copies are asked for, so starting a second document after the first one failed is an
    // ordinary step.
    auto printer = std::make_unique<qt::QtPrinter>(PdfPrinter(target), 2);
    const Failure missing{"Cannot write " + target.toStdString() + ": No such file or directory"};
    EXPECT_EQ(printer->StartDocument(), missing);
    // Drawing on a printer that failed does nothing, and it stays failed.
    printer->StartPage();
    printer->PageSurface().DrawText(0, 0, "lost");
    printer->EndPage();
    EXPECT_EQ(printer->EndDocument(), missing);
    EXPECT_EQ(printer->StartDocument(), missing);
}

// One document of one page, the logo of `logo` drawn at the page's logo place.
std::optional<Failure> PrintLogoPage(Printer& printer, const Logo& logo) {
    // Unlike PrintCopies, this stops at a failed start and draws nothing.
    if (std::optional<Failure> failed = printer.StartDocument())
        return failed;
    printer.StartPage();
    Surface& surface = printer.PageSurface();
    surface.SetPageMapping();
    // The bitmap must have been loaded, as it is dereferenced without a check. The bottom edge is
    // the top minus the height, because lower on the page means more negative.
    surface.StretchBitmap(*logo.LogoBitmap,
                          PageRect{20, -25, 20 + logo.LogoWidth, -25 - logo.LogoHeight});
    printer.EndPage();
    return printer.EndDocument();
}

void PutLE(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value, int size) {
    // Writes the lowest byte first: 1078, which is 0x436, in four bytes becomes 36 04 00 00. The
    // caller must leave room for `size` bytes from `at`.
    for (int i = 0; i < size; ++i) bytes[at + i] = std::uint8_t(value >> (8 * i));
}

// An 8-bit bitmap file whose pixel (x, y) from the top-left has colour Colours[(x + 2y) % 6]:
// hard edges between saturated colours, where lossy compression smudges.
const std::uint32_t Colours[6] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x101010, 0xFFFFFF};
// The row stride in LogoFile and the size in the pdfimages pattern are written out as 12 and have
// to change along with this.
constexpr int LogoSide = 12;

QByteArray LogoFile() {
    const int stride = 12;  // a multiple of 4
    // A 14-byte file header, a 40-byte info header and 256 palette entries of 4 bytes put the
    // first pixel at offset 1078.
    const std::size_t header = 14 + 40 + 256 * 4;
    // Everything starts at zero, so header fields that are not set below keep zero, which for the
    // compression field means uncompressed.
    std::vector<std::uint8_t> bytes(header + stride * LogoSide, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    PutLE(bytes, 2, std::uint32_t(bytes.size()), 4);
    PutLE(bytes, 10, std::uint32_t(header), 4);
    PutLE(bytes, 14, 40, 4);
    PutLE(bytes, 18, LogoSide, 4);
    // A positive height means that the rows are stored from the bottom up.
    PutLE(bytes, 22, LogoSide, 4);
    PutLE(bytes, 26, 1, 2);
    PutLE(bytes, 28, 8, 2);
    // Low byte first turns 0xFF0000 into 00 00 FF 00, which the palette reads as no blue, no green
    // and full red.
    for (int i = 0; i < 6; ++i) PutLE(bytes, 54 + 4 * i, Colours[i], 4);  // blue, green, red
    // The top row goes last in the file: y = 0 starts at 1078 + 11 * 12 = 1210. Pixel (3, 1) gets
    // index 5, which is white.
    for (int y = 0; y < LogoSide; ++y)
        for (int x = 0; x < LogoSide; ++x)
            bytes[header + (LogoSide - 1 - y) * stride + x] = std::uint8_t((x + 2 * y) % 6);
    // QByteArray copies the bytes, so the result outlives the vector.
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

TEST(QtPrinter, ThePdfIsNamedAfterTheDocumentAndSaysWhichProgramMadeIt) {
    test::TestHost();
    ASSERT_EQ(std::system("command -v pdfinfo > /dev/null"), 0)
        << "pdfinfo (poppler-utils) is missing";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto qprinter = test::LetterPdf(dir.filePath("Invoice 41.pdf").toStdString());
    qprinter->setDocName(QStringLiteral("Invoice 41"));
    auto printer = std::make_unique<qt::QtPrinter>(std::move(qprinter), 1);
    ASSERT_EQ(PrintCopies(*printer, 1), std::nullopt);
    const std::string info =
        Output("pdfinfo '" + dir.filePath("Invoice 41.pdf").toStdString() + "'");
    // The title may be the first line of the output, hence the choice between the start and a line
    // break; pdfinfo pads its values with blanks.
    EXPECT_THAT(info, ::testing::ContainsRegex("(^|\n)Title: +Invoice 41\n"));
    EXPECT_THAT(info, ::testing::ContainsRegex("\nCreator: +TALLYWICK [0-9]+[.][0-9]+"));
}

struct LogoCase {
    QPrinter::ColorMode Mode;
    const char* Colour;  // as pdfimages -list names the picture's colour space
};
// GoogleTest finds this by its name and uses it to describe the row in its messages.
void PrintTo(const LogoCase& row, std::ostream* out) {
    *out << row.Colour;
}

class LogoInPdf : public ::testing::TestWithParam<LogoCase> {};

TEST_P(LogoInPdf, KeepsEveryPixelWithoutLossyCompression) {
    test::TestHost();
    ASSERT_EQ(std::system("command -v pdfimages > /dev/null"), 0)
        << "pdfimages (poppler-utils) is missing";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString bmp = dir.filePath("mylogo.bmp");
    {
        QFile file(bmp);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(LogoFile());
    }
    Logo logo;
    LoadLogo(bmp.toStdString(), logo);
    ASSERT_TRUE(logo.LogoBitmap.has_value());
    const QString pdf = dir.filePath("logo.pdf");
    auto qprinter = test::LetterPdf(pdf.toStdString());
    // The colour mode is set before the Qt printer is handed over.
    qprinter->setColorMode(GetParam().Mode);
    auto printer = std::make_unique<qt::QtPrinter>(std::move(qprinter), 1);
    ASSERT_EQ(PrintLogoPage(*printer, logo), std::nullopt);

    const std::string list = Output("pdfimages -list '" + pdf.toStdString() + "'");
    EXPECT_THAT(list, ::testing::Not(::testing::HasSubstr("jpeg")));
    // Also shows that the picture was stored at its own 12 by 12 pixels and not scaled to the size
    // it has on the page.
    EXPECT_THAT(
        list, ::testing::ContainsRegex(" image +12 +12 +" + std::string(GetParam().Colour) + " "));
    const std::string prefix = dir.filePath("extracted").toStdString();
    ASSERT_EQ(std::system(("pdfimages -png '" + pdf.toStdString() + "' '" + prefix + "'").c_str()),
              0);
    // pdfimages numbers its files from 000, so this is the first picture in the document.
    QImage extracted(QString::fromStdString(prefix + "-000.png"));
    ASSERT_FALSE(extracted.isNull()) << list;
    ASSERT_EQ(extracted.size(), QSize(LogoSide, LogoSide));
    // One common format lets pixels from a colour or a grey PNG be compared as opaque RGB values.
    extracted = extracted.convertToFormat(QImage::Format_RGB32);
    int wrong = 0;
    for (int y = 0; y < LogoSide; ++y)
        for (int x = 0; x < LogoSide; ++x) {
            const QRgb colour = 0xFF000000u | Colours[(x + 2 * y) % 6];
            // Qt weights the channels as (11 * red + 16 * green + 5 * blue) / 32, so pure red
            // becomes 2805 / 32 = 87 in all three.
            const int grey = qGray(colour);
            const QRgb expected =
                GetParam().Mode == QPrinter::GrayScale ? qRgb(grey, grey, grey) : colour;
            // Every wrong pixel is counted, but only the first three are described, to keep the
            // log short.
            if (extracted.pixel(x, y) != expected && ++wrong <= 3)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex
                              << extracted.pixel(x, y) << ", not " << expected;
        }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(QtPrinter, LogoInPdf,
                         ::testing::Values(LogoCase{QPrinter::Color, "rgb"},
                                           LogoCase{QPrinter::GrayScale, "gray"}),
                         [](const ::testing::TestParamInfo<LogoCase>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, which both colour names satisfy.
                             return std::string(info.param.Colour);
                         });

TEST(QtPrinter, APathThatIsNoRegularFileIsRefusedAndLeftAsItWas) {
    test::TestHost();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pipe = dir.filePath("pipe");
    // Opening a pipe for writing normally waits for a reader, and there is none here, so the path
    // has to be refused without such a wait.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString link = dir.filePath("link.pdf");
    // The link leads to the pipe, so following it does not arrive at a regular file either.
    ASSERT_EQ(::symlink(QFile::encodeName(pipe).constData(), QFile::encodeName(link).constData()),
              0);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.pdf")));
    for (const QString& target : {pipe, link, dir.filePath("folder.pdf")}) {
        auto printer = std::make_unique<qt::QtPrinter>(test::LetterPdf(target.toStdString()), 1);
        // PrintCopies carries on after a failed start, so the failure compared here is the one
        // given by EndDocument.
        EXPECT_EQ(PrintCopies(*printer, 1),
                  Failure{"Cannot write " + target.toStdString() + ": Not a regular file"});
    }
    struct stat status {};
    // lstat looks at the path itself; stat would follow the link checked next and report the pipe
    // behind it.
    ASSERT_EQ(::lstat(QFile::encodeName(pipe).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode)) << "the pipe is still a pipe";
    ASSERT_EQ(::lstat(QFile::encodeName(link).constData(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode)) << "the link is still a link";
    // QDir lists pipes only when System is asked for; without it the pipe would be missing from
    // the result.
    EXPECT_THAT(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                ::testing::UnorderedElementsAre("pipe", "link.pdf", "folder.pdf"))
        << "no scratch file is left";
}

}  // namespace
}  // namespace tw
