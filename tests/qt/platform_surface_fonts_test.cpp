// The Qt fonts of the page: each falls back by family to an installed face and takes its cell
// height, and a page font drawn with its style's weight keeps its sizes and pixels.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <cmath>

#include "platform/qt/QtFont.h"
#include "support/QtTestApp.h"

namespace tw {
namespace {

TEST(QtSurface, FontsFallBackByFamilyAndTakeTheirCellHeight) {
    test::TestHost();
    struct Case {
        FontSpec Description;
        const char* FamilyPart;
        bool Serif;
    };
    const Case cases[] = {
        {{25, 700, false, true, VariablePitchSwiss, "ttype"}, "Sans", false},
        {{25, 700, true, false, VariablePitchRoman, "ttype"}, "Serif", true},
    };
    for (const Case& c : cases) {
        const QFont font = qt::MakeQFont(c.Description, 24, true);
        const QFontInfo info(font);
        EXPECT_TRUE(info.family().contains(QLatin1String(c.FamilyPart)))
            << info.family().toStdString();
        EXPECT_EQ(info.family().contains(QLatin1String("Serif")), c.Serif)
            << info.family().toStdString();
        EXPECT_EQ(info.weight(), QFont::Bold);
        EXPECT_EQ(info.italic(), c.Description.Italic);
        EXPECT_EQ(font.underline(), c.Description.Underline);
        EXPECT_NEAR(QFontMetrics(font).height(), 24, 1);
    }
}

// A font asks for the weight of the installed style it is drawn with, so fonts of one face share
// their engines and their measure of the cell per em. Every page font still gets the em size that
// measuring its own weight gives, at every size the screen and 300 to 1200 dpi printers ask of
// it, and draws the very pixels its own weight draws.
TEST(QtSurface, PageFontsDrawnWithTheirStylesWeightKeepTheirSizesAndPixels) {
    test::TestHost();
    const FontSpec pageFonts[] = {
        {25, 700, false, true, VariablePitchSwiss, "ttype"},
        {16, 600, false, false, VariablePitchSwiss, "ttype"},
        {20, 600, false, false, VariablePitchSwiss, "ttype"},
        {22, 800, false, false, VariablePitchSwiss, "ttype"},
        {30, 800, false, false, VariablePitchSwiss, "ttype"},
        {25, 400, false, false, VariablePitchSwiss, "ttype"},
        {25, 700, true, false, VariablePitchRoman, "ttype"},
        // Named faces of other makes, whose cells are worked out the same way.
        {25, 400, false, false, VariablePitchSwiss, "DejaVu Sans"},
        {25, 700, true, false, VariablePitchSwiss, "DejaVu Sans"},
        {25, 400, true, false, VariablePitchRoman, "DejaVu Serif"},
        {25, 400, false, false, 49, "Liberation Mono"},
        {25, 700, false, false, VariablePitchSwiss, "Nimbus Sans"},
        {25, 400, false, false, VariablePitchRoman, "C059"},
        {25, 400, false, false, VariablePitchSwiss, "URW Gothic"},
        {25, 400, false, false, 49, "Noto Mono"},
    };
    auto draw = [](const QFont& font) {
        QImage image(2400, 240, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        painter.drawText(QPoint(4, 180),
                         QStringLiteral("Invoice No. 0123 Total $4,567.89 Thank you"));
        painter.end();
        return image;
    };
    for (const FontSpec& pageFont : pageFonts) {
        QFont own = qt::MakeQFont(pageFont, 1000, false);
        own.setWeight(static_cast<QFont::Weight>(pageFont.Weight));
        const double ownRatio = QFontMetricsF(own).height() / 1000.0;
        ASSERT_GT(ownRatio, 0.5);
        for (int pixels = 1; pixels <= 30 * 1200 / 100; ++pixels) {
            const QFont font = qt::MakeQFont(pageFont, pixels, true);
            ASSERT_EQ(font.pixelSize(),
                      std::max(1, static_cast<int>(std::lround(pixels / ownRatio))))
                << "weight " << pageFont.Weight << (pageFont.Italic ? " italic" : "")
                << ", cell of " << pixels << " pixels";
        }
        for (int pixels :
             {pageFont.Height, pageFont.Height * 300 / 100, pageFont.Height * 600 / 100}) {
            const QFont font = qt::MakeQFont(pageFont, pixels, true);
            QFont ownWeight = font;
            ownWeight.setWeight(static_cast<QFont::Weight>(pageFont.Weight));
            EXPECT_TRUE(draw(font) == draw(ownWeight))
                << "weight " << pageFont.Weight << (pageFont.Italic ? " italic" : "")
                << ", cell of " << pixels << " pixels";
        }
    }
}

}  // namespace
}  // namespace tw
