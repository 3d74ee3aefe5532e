// The invoice page through the real Qt surface: rendered to an image at screen resolution
// (grey bands, rules, logo and the scroll shift at their pixels) and printed to a PDF that
// poppler reads back (key texts at their places in points).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "page/InvoicePage.h"
#include "platform/fake/FakeHost.h"
#include "platform/qt/QtSurface.h"
#include "support/SampleInvoice.h"
#include "support/TempShop.h"

namespace tw {
namespace {

using fake::FakeHost;
using test::TempShop;

QApplication& App() {
    static int argc = 1;
    static char name[] = "output_page_test";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

constexpr QRgb White = 0xFFFFFFFF;
constexpr QRgb Grey = 0xFFC0C0C0;
constexpr QRgb Black = 0xFF000000;
constexpr QRgb Red = 0xFFFF0000;

class PageOnQt : public ::testing::Test {
protected:
    PageOnQt() {
        App();
        TempShop::WriteFile("win_f2.pas", "41\r\n");
        test::SampleInvoice()
            .Customer(
                {"A100", "Caf\xE9 \xD8stergaard", "", "12 Elm Street", "Springfield IL 62701"})
            .InvoiceDate("03/05/94")
            .OrderDate("03/01/94")
            .PurchaseOrder("PO-778")
            .Totals("13.00", "0.41", "$ 13.41")
            .Composed()
            .Items({{"2", "BOLT", "Hex bolt", "2.50", "0.41", "5.00", ""},
                    {"1", "SAW", "Saw", "8.00", "0.00", "8.00", "END"}})
            .Into(invoice);
    }

    // The page as the window paints it at 96 dpi, scrolled down by `scrollSteps`.
    QImage Render(int scrollSteps = 0) {
        QImage image(640, 900, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        qt::QtSurface surface(painter, 96, 96, QPoint(0, -15 * scrollSteps));
        DrawCurrentInvoicePage(surface, invoice, logo, host);
        painter.end();
        return image;
    }

    void SetRedLogo(int width, int height) {
        logo.LogoBitmap =
            Bitmap{width,     height, 32,
                   width * 4, {},     std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
        for (std::size_t i = 0; i < logo.LogoBitmap->Bits.size(); i += 4) {
            const std::uint32_t red = Red;
            std::memcpy(&logo.LogoBitmap->Bits[i], &red, 4);
        }
        logo.LogoWidth = width;
        logo.LogoHeight = height;
    }

    TempShop shop;
    FakeHost host;
    CurrentInvoice invoice;
    Logo logo;
};

struct PixelCase {
    const char* What;
    int X;
    int Y;
    QRgb Colour;
};

// At 96 dpi a page unit is 0.96 pixel: the band from -180 to -190 covers rows 173 to 181,
// the rule at -355 lies on row 341 (340.8 rounded), and so on.
const PixelCase PagePixels[] = {
    {"above the band below the logo", 300, 172, White},
    {"band below the logo, first row", 300, 173, Grey},
    {"band below the logo, last row", 300, 181, Grey},
    {"below the band below the logo", 300, 182, White},
    {"band's left end", 10, 177, Grey},
    {"left of the band", 9, 177, White},
    {"band's right end", 604, 177, Grey},
    {"right of the band", 605, 177, White},
    {"band above the heading box", 300, 317, Grey},
    {"upright bar between bill-to and facts", 300, 250, Grey},
    {"upright bar down the item area", 500, 500, Grey},
    {"band below the item area", 300, 680, Grey},
    {"heading box top", 300, 341, Black},
    {"inside the heading box", 330, 342, White},
    {"heading box bottom", 300, 361, Black},
    {"heading box left side", 10, 350, Black},
    {"heading box right side", 605, 350, Black},
    {"divider at 420", 403, 350, Black},
    {"divider at 540", 518, 350, Black},
    {"double rule, upper", 300, 672, Black},
    {"double rule, lower", 300, 673, Black},
    {"under the double rule", 300, 674, White},
    {"heavy rule above the grand total", 500, 730, Black},
    {"heavy rule, last line", 500, 732, Black},
    {"upright pair beside the totals", 432, 700, Black},
};

// With TW_KEEP_PAGE_IMAGES naming a folder, the rendered page and the PDF are kept there
// for people to look at.
void Keep(const QImage& image, const char* name) {
    if (const char* dir = std::getenv("TW_KEEP_PAGE_IMAGES")) {
        image.save(QString::fromLocal8Bit(dir) + "/" + name);
    }
}

TEST_F(PageOnQt, BandsAndRulesLieOnTheirPixelsAtScreenResolution) {
    const QImage image = Render();
    Keep(image, "page-96dpi.png");
    for (const PixelCase& c : PagePixels) {
        EXPECT_EQ(image.pixel(c.X, c.Y), c.Colour)
            << c.What << " at (" << c.X << ", " << c.Y << ")";
    }
}

TEST_F(PageOnQt, ScrolledDownTwoStepsThePageIsDrawnThirtyPixelsHigher) {
    const QImage top = Render(0);
    const QImage scrolled = Render(2);
    for (const PixelCase& c : PagePixels) {
        EXPECT_EQ(scrolled.pixel(c.X, c.Y - 30), c.Colour) << c.What;
    }
    EXPECT_EQ(scrolled.copy(0, 0, 640, 870), top.copy(0, 30, 640, 870));
}

TEST_F(PageOnQt, LogoCoversOneUnitPerPixelAndTheBandLiesOverATallOne) {
    SetRedLogo(150, 200);
    const QImage image = Render();
    EXPECT_EQ(image.pixel(19, 24), Red);  // (20, -25) is its top-left corner
    EXPECT_EQ(image.pixel(18, 30), White);
    EXPECT_EQ(image.pixel(19, 23), White);
    EXPECT_EQ(image.pixel(162, 100), Red);  // 150 units are 144 pixels
    EXPECT_EQ(image.pixel(164, 100), White);
    EXPECT_EQ(image.pixel(100, 170), Red);
    EXPECT_EQ(image.pixel(100, 177), Grey);  // the band is drawn after the logo

    invoice.LogoVisible = false;
    EXPECT_EQ(Render().pixel(100, 100), White);
}

// The runs of dark pixels that a line across the image at a row (or down it at a column)
// passes through, as [first, last] pixel.
std::vector<std::pair<int, int>> DarkRuns(const QImage& image, bool acrossRow, int at, int from,
                                          int to) {
    std::vector<std::pair<int, int>> runs;
    bool inRun = false;
    for (int i = from; i <= to; ++i) {
        const QRgb pixel = acrossRow ? image.pixel(i, at) : image.pixel(at, i);
        const bool dark = qGray(pixel) < 128;
        if (dark && !inRun)
            runs.push_back({i, i});
        if (dark)
            runs.back().second = i;
        inRun = dark;
    }
    return runs;
}

// At 600 dpi a page unit is six pixels: every rule of the frame is at least one unit (five
// pixels and more) wide, and the rules drawn a unit apart make one solid band each: the
// double rule under the items, the heavy rule above the grand total, the upright pair.
TEST_F(PageOnQt, RulesPrintAtLeastOnePageUnitWideAndSideBySideRulesAsOneBand) {
    constexpr int Dpi = 600;
    QImage image(6 * 640, 6 * 800, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        qt::QtSurface surface(painter, Dpi, Dpi, QPoint(0, 0));
        DrawCurrentInvoicePage(surface, invoice, logo, host);
    }
    const auto px = [](int units) { return units * Dpi / 100; };

    struct Band {
        const char* What;
        bool Horizontal;  // a horizontal rule is measured down a column, an upright one across
        int AtUnits;      // the column (or row) it is measured at, in page units
        int FirstUnits;   // where its lines lie, from the first to the last, in page units
        int LastUnits;
    };
    const Band bands[] = {
        {"heading box top", true, 300, 355, 355},
        {"heading box bottom", true, 300, 376, 376},
        {"double rule under the items", true, 300, 700, 701},
        {"heavy rule above the grand total", true, 600, 759, 762},
        {"heading box left side", false, 365, 10, 10},
        {"divider at 70", false, 365, 70, 70},
        {"divider at 143", false, 365, 143, 143},
        {"divider at 420", false, 365, 420, 420},
        {"divider at 500", false, 365, 500, 500},
        {"divider at 540", false, 365, 540, 540},
        {"heading box right side", false, 365, 630, 630},
        {"upright pair beside the totals", false, 740, 449, 450},
    };
    for (const Band& band : bands) {
        const int first = px(band.FirstUnits);
        const int last = px(band.LastUnits);
        // Horizontal rules lie at negative page y; measured downward from the top.
        const std::vector<std::pair<int, int>> runs =
            DarkRuns(image, !band.Horizontal, px(band.AtUnits), first - 20, last + 20);
        ASSERT_EQ(runs.size(), 1u) << band.What << ": one band, not " << runs.size() << " lines";
        const auto [from, to] = runs[0];
        EXPECT_GE(to - from + 1, 5) << band.What;
        EXPECT_LE(from, first) << band.What << " covers its first line";
        EXPECT_GE(to, last) << band.What << " covers its last line";
        EXPECT_LE(to - from + 1, last - first + 2 * 6)
            << band.What << " is no wider than it must be";
    }

    // The corner of the totals for people to look at: the double rule, the upright pair, the
    // heavy rule and the grand total, at the printer's resolution.
    const std::string dir = TW_E2E_SCREENSHOTS;
    QDir().mkpath(QString::fromStdString(dir));
    EXPECT_TRUE(image.copy(px(400), px(690), px(240), px(110))
                    .save(QString::fromStdString(dir + "/frame-600dpi-totals.png")));
    EXPECT_TRUE(image.copy(0, px(340), px(640), px(50))
                    .save(QString::fromStdString(dir + "/frame-600dpi-heading-box.png")));
}

// One word of `pdftotext -bbox`, in points from the top-left of the paper.
struct PdfWord {
    std::string Text;
    double XMin, YMin, XMax, YMax;
};

std::vector<PdfWord> ReadPdfWords(const std::string& pdf) {
    const std::string html = pdf + ".html";
    const std::string command = "pdftotext -bbox '" + pdf + "' '" + html + "' 2>&1";
    if (std::system(command.c_str()) != 0) {
        ADD_FAILURE() << "could not run: " << command
                      << " (pdftotext comes with poppler-utils, which the Qt tests need)";
        return {};
    }
    std::ifstream in(html);
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    static const std::regex word(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    std::vector<PdfWord> words;
    for (auto it = std::sregex_iterator(all.begin(), all.end(), word); it != std::sregex_iterator();
         ++it) {
        const std::smatch& m = *it;
        words.push_back({m[5], std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])});
    }
    return words;
}

TEST_F(PageOnQt, PrintedPageHasItsTextsAtTheirPlacesInPoints) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string pdf = dir.filePath("page.pdf").toStdString();
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        printer.setPageSize(QPageSize(QPageSize::Letter));
        // Half-inch margins: the page's origin is the printable area's top-left, (36, 36) pt.
        ASSERT_TRUE(printer.setPageMargins(QMarginsF(0.5, 0.5, 0.5, 0.5), QPageLayout::Inch));
        QPainter painter;
        ASSERT_TRUE(painter.begin(&printer));
        qt::QtSurface surface(painter, printer.resolution(), printer.resolution(), QPoint(0, 0));
        DrawCurrentInvoicePage(surface, invoice, logo, host);
        painter.end();
    }
    if (const char* keep = std::getenv("TW_KEEP_PAGE_IMAGES")) {
        QFile::copy(QString::fromStdString(pdf), QString::fromLocal8Bit(keep) + "/page.pdf");
    }
    const std::vector<PdfWord> words = ReadPdfWords(pdf);
    ASSERT_FALSE(words.empty());

    // Page unit (x, y) lies at 36 + 0.72 x, 36 - 0.72 y points. A text's left edge (or right
    // edge when right-aligned) is its reference point; its top lies within a point or two of
    // the cell's top, the face's ascent being a little below the cell's.
    struct Expected {
        const char* Text;
        int Occurrence;  // which of the words with this text, top to bottom
        int X;
        int Y;
        bool RightAligned;
    };
    const Expected expected[] = {
        {"BILL", 0, 30, -200, false},
        {"Caf\xC3\xA9", 0, 40, -230, false},  // the Latin-1 name arrives as UTF-8
        {"Elm", 0, -1, -245, false},
        {"Date:", 0, 510, -220, true},
        {"Number:", 0, 510, -250, true},
        {"03/05/94", 0, 515, -220, false},
        {"41", 0, 515, -250, false},
        {"A100", 0, 514, -285, false},  // a blank (4 units) past its label's colon at 510
        {"QUAN", 0, 20, -358, false},
        {"DESCRIPTION", 0, 230, -358, false},
        {"BOLT", 0, 85, -380, false},
        {"SAW", 0, 85, -395, false},
        {"8.00", 0, 435, -395, false},
        {"13.00", 0, 620, -725, true},
        {"0.41", 0, 620, -740, true},
        {"Thank", 0, 75, -740, false},
        {"TOTAL", 0, 565, -358, false},
        {"TOTAL", 1, 450, -772, false},
        {"$", 0, 540, -774, false},
    };
    for (const Expected& e : expected) {
        int seen = 0;
        const PdfWord* found = nullptr;
        for (const PdfWord& w : words) {
            if (w.Text == e.Text && seen++ == e.Occurrence) {
                found = &w;
                break;
            }
        }
        ASSERT_NE(found, nullptr) << "no word \"" << e.Text << "\" on the printed page";
        const double x = 36 + 0.72 * e.X;
        const double y = 36 - 0.72 * e.Y;
        if (e.X >= 0) {
            EXPECT_NEAR(e.RightAligned ? found->XMax : found->XMin, x, 1.5) << e.Text;
        }
        EXPECT_NEAR(found->YMin, y, 2.5) << e.Text;
        EXPECT_GT(found->YMax, y + 4) << e.Text;  // cells of 16 units and more: 11.5 pt
    }
    // The tax and the end mark are never printed.
    for (const PdfWord& w : words) EXPECT_NE(w.Text, "END");
}

}  // namespace
}  // namespace tw
