// The Qt drawing surface rendered into an image at 96 dpi: fills, lines and texts at their
// pixels, the scroll shift, condensed and cut texts, saved state and bitmaps.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <functional>

#include "platform/qt/QtFont.h"
#include "platform/qt/QtSurface.h"
#include "support/QtTestApp.h"

namespace tw {
namespace {

using qt::QtSurface;

constexpr QRgb White = 0xFFFFFFFF;
constexpr QRgb Grey = 0xFFC0C0C0;
constexpr QRgb Black = 0xFF000000;

QImage Render(const std::function<void(Surface&)>& draw, int scrollOffset = 0) {
    test::TestHost();
    QImage image(700, 800, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QtSurface surface(painter, 96, 96, QPoint(0, scrollOffset));
    surface.SetPageMapping();
    draw(surface);
    painter.end();
    return image;
}

// The first and last columns (or rows) in `range` holding a pixel darker than mid-grey.
std::pair<int, int> DarkSpan(const QImage& image, bool columns, int from, int to, int acrossFrom,
                             int acrossTo) {
    int first = -1, last = -1;
    for (int i = from; i <= to; ++i) {
        for (int j = acrossFrom; j <= acrossTo; ++j) {
            const QRgb pixel = columns ? image.pixel(i, j) : image.pixel(j, i);
            if (qGray(pixel) < 100) {
                if (first < 0)
                    first = i;
                last = i;
                break;
            }
        }
    }
    return {first, last};
}

TEST(QtSurface, FillsAndLinesLandOnTheirPixelsAndFollowTheScroll) {
    // A unit is 0.96 pixel: -180 maps to row 172.8 -> 173, -190 to 182.4 -> 182 (not covered).
    for (int steps : {0, 3}) {
        const int shift = -15 * steps;
        const QImage image = Render(
            [](Surface& s) {
                s.FillLightGrey({10, -180, 630, -190});
                s.DrawLine({10, -355}, {630, -355});
                s.DrawLine({70, -355}, {70, -376});
            },
            shift);
        struct Pixel {
            int X, Y;
            QRgb Colour;
        };
        const Pixel pixels[] = {
            {300, 172, White}, {300, 173, Grey},  {300, 181, Grey},  {300, 182, White},
            {9, 177, White},   {10, 177, Grey},   {604, 177, Grey},  {605, 177, White},
            {300, 340, White}, {300, 341, Black}, {300, 342, White}, {10, 341, Black},
            {605, 341, Black}, {606, 341, White}, {67, 350, Black},  {67, 361, Black},
            {67, 362, White},  {66, 350, White},  {68, 350, White},
        };
        for (const Pixel& p : pixels) {
            EXPECT_EQ(image.pixel(p.X, p.Y + shift), p.Colour)
                << "pixel " << p.X << "," << p.Y << " scrolled " << steps << " steps";
        }
    }
}

TEST(QtSurface, TextHangsBelowItsPointAndRightAlignedTextEndsAtIt) {
    Font label(FontSpec{16, 600, false, false, VariablePitchSwiss, "ttype"});
    const QImage image = Render([&label](Surface& s) {
        s.FillLightGrey({0, -200, 700, -400});
        s.SelectFont(&label);
        s.SetTextAlign(TextAlign::Right);
        s.DrawText(510, -250, "Invoice Number:");
        s.SetTextAlign(TextAlign::Left);
        s.DrawText(515, -250, "1001");
    });
    // Reference points: x 510 -> 490 px (489.6), x 515 -> 494 px (494.4), y -250 -> 240 px.
    const auto [right_first, right_last] = DarkSpan(image, true, 300, 491, 240, 256);
    EXPECT_GE(right_last, 486);
    EXPECT_LE(right_last, 489) << "a right-aligned text ends left of its point";
    const auto [left_first, left_last] = DarkSpan(image, true, 492, 560, 240, 256);
    EXPECT_GE(left_first, 494);
    EXPECT_LE(left_first, 497);
    const auto [top, bottom] = DarkSpan(image, false, 230, 270, 494, 540);
    EXPECT_GE(top, 240) << "the text starts below its point";
    EXPECT_LE(top, 244);
    EXPECT_LE(bottom, 240 + 16);  // within its cell of 16 units (15.36 px)
    // Opaque: behind the text the grey band is covered with white, within the text's cell only.
    EXPECT_EQ(image.pixel(492, 245), Grey) << "the gap between the two texts keeps the band";
    int whiteInCell = 0;
    for (int x = 494; x < left_last; ++x) whiteInCell += image.pixel(x, 241) == White;
    EXPECT_GT(whiteInCell, 0);
    EXPECT_EQ(image.pixel(500, 239), Grey) << "above the cell";
    EXPECT_EQ(image.pixel(500, 240 + 17), Grey) << "below the cell";
}

TEST(QtSurface, TextInARoomIsCondensedIntoItAndCutBelowSixtyPercent) {
    Font label(FontSpec{16, 600, false, false, VariablePitchSwiss, "ttype"});
    double full = 0;
    double blank = 0;
    // Rooms of 100 units (96 px) from x 100 (96 px): as wide as the text, condensed, and far
    // too narrow (cut); right-aligned, the room lies left of its point.
    const QImage image = Render([&](Surface& s) {
        s.SelectFont(&label);
        full = s.TextWidth("WWWWWWWW");
        blank = s.TextWidth(" ");
        s.DrawTextInRoom(100, -100, "WWWWWWWW", 200);
        s.DrawTextInRoom(100, -150, "WWWWWWWW", 100);
        s.DrawTextInRoom(100, -200, "WWWWWWWWWWWWWWWW", 100);
        s.SetTextAlign(TextAlign::Right);
        s.DrawTextInRoom(300, -250, "WWWWWWWWWWWWWWWW", 100);
    });
    const QFont font = qt::MakeQFont(label.Description(), 15, true);
    EXPECT_NEAR(full, QFontMetricsF(font).horizontalAdvance("WWWWWWWW") / 0.96, 3);
    EXPECT_NEAR(blank, 4, 1.5);
    const auto [fitsFirst, fitsLast] = DarkSpan(image, true, 90, 400, 96, 111);
    EXPECT_NEAR(fitsLast - fitsFirst, full * 0.96, 4) << "a text that fits keeps its width";
    ASSERT_GT(full, 100) << "eight W's are wider than the room";
    const auto [condensedFirst, condensedLast] = DarkSpan(image, true, 90, 400, 144, 159);
    EXPECT_EQ(condensedFirst, fitsFirst);
    EXPECT_LE(condensedLast, 96 + 96);
    EXPECT_GE(condensedLast, 96 + 88) << "condensed just enough";
    const auto [cutFirst, cutLast] = DarkSpan(image, true, 90, 400, 192, 207);
    EXPECT_LE(cutLast, 96 + 96) << "a cut text stops inside its room";
    EXPECT_GE(cutLast, 96 + 80);
    const auto [rightFirst, rightLast] = DarkSpan(image, true, 90, 400, 240, 255);
    EXPECT_GE(rightFirst, 192) << "a right-aligned room reaches 100 units left of x 300";
    EXPECT_LE(rightLast, 288);
}

// A number is never cut: in a room too narrow even at 45 % it is drawn in a smaller font on
// the same baseline, and beyond half the font's height condensed further, its ten digits all
// inside the room. A text in the same room is cut and ends in "…", which marks the cut.
// Drawn at 300 dpi, three pixels a unit, so that the digits' strokes can be told apart.
TEST(QtSurface, NumberInARoomIsDrawnWholeSmallerOnItsBaselineAndACutTextEndsInAnEllipsis) {
    test::TestHost();
    Font label(FontSpec{16, 600, false, false, VariablePitchSwiss, "ttype"});
    double full = 0;
    const std::string digits = "9999999999";
    QImage image(1500, 900, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        QtSurface s(painter, 300, 300, QPoint(0, 0));
        s.SetPageMapping();
        s.SelectFont(&label);
        full = s.TextWidth(digits);
        s.DrawText(300, -100, digits);              // its own size, for the baseline
        s.DrawNumberInRoom(100, -100, digits, 30);  // 13 high at about 47 %
        s.DrawNumberInRoom(100, -150, digits, 10);  // half height, condensed further
        s.DrawTextInRoom(100, -200, "WWWWWWWWWWWW", 50);
        s.DrawTextInRoom(100, -250, "1234", 50);
        s.SetTextAlign(TextAlign::Right);
        s.DrawNumberInRoom(400, -270, digits, 30);  // its room lies left of x 400
    }
    ASSERT_GT(full * 0.45, 30) << "ten digits do not fit 30 units even at 45 %";
    const auto [ownTop, ownBottom] = DarkSpan(image, false, 290, 360, 900, 1300);
    const auto [smallTop, smallBottom] = DarkSpan(image, false, 290, 360, 290, 400);
    const int ownHeight = ownBottom - ownTop + 1;
    EXPECT_NEAR(smallBottom, ownBottom, 1) << "a smaller number keeps the baseline of its line";
    EXPECT_LT(smallBottom - smallTop + 1, ownHeight - 3) << "it is drawn in a smaller font";
    const auto [first, last] = DarkSpan(image, true, 290, 600, 290, 350);
    EXPECT_GE(first, 300);
    EXPECT_LE(last, 300 + 90) << "inside its room of 30 units (90 px)";
    // Ten digits: ten loops of "9" side by side across their upper halves.
    auto strokes = [&image](int row, int from, int to) {
        int count = 0;
        bool dark = false;
        for (int x = from; x <= to; ++x) {
            const bool now = qGray(image.pixel(x, row)) < 100;
            count += now && !dark;
            dark = now;
        }
        return count;
    };
    EXPECT_EQ(strokes(smallTop + (smallBottom - smallTop) / 4, 290, 400), 20)
        << "every digit is drawn, each with the two sides of its loop";
    const auto [tinyFirst, tinyLast] = DarkSpan(image, true, 290, 600, 440, 500);
    EXPECT_LE(tinyLast, 300 + 30) << "beyond half its height it is condensed into its room";
    const auto [tinyTop, tinyBottom] = DarkSpan(image, false, 440, 510, 290, 340);
    EXPECT_GE(tinyBottom - tinyTop + 1, ownHeight / 2 - 1) << "never below half its height";
    EXPECT_LE(tinyBottom - tinyTop + 1, ownHeight / 2 + 2);

    // The cut text ends in the three dots of "…", low on the line, inside its room.
    const auto [cutFirst, cutLast] = DarkSpan(image, true, 290, 600, 590, 640);
    EXPECT_LE(cutLast, 300 + 150);
    const auto [dotsTop, dotsBottom] = DarkSpan(image, false, 585, 650, cutLast - 3, cutLast);
    const auto [wTop, wBottom] = DarkSpan(image, false, 585, 650, cutFirst, cutFirst + 10);
    EXPECT_NEAR(dotsBottom, wBottom, 1);
    EXPECT_LT(dotsBottom - dotsTop + 1, (wBottom - wTop + 1) / 3) << "dots, not a letter";
    EXPECT_EQ(strokes((dotsTop + dotsBottom) / 2, cutLast - 22, cutLast), 3) << "three dots";
    const auto [alignedFirst, alignedLast] = DarkSpan(image, true, 1000, 1499, 810, 870);
    EXPECT_GE(alignedFirst, 1200 - 90) << "a right-aligned number keeps to its room";
    EXPECT_LE(alignedLast, 1200);
    EXPECT_GT(alignedLast, 1200 - 6);
    const auto [fitsFirst, fitsLast] = DarkSpan(image, true, 290, 600, 740, 800);
    EXPECT_EQ(strokes(760, 290, 600), strokes(760, fitsFirst, fitsLast)) << "nothing after 1234";
}

TEST(QtSurface, FontsAndPenSetOnceStillFollowSavedStateAndLines) {
    Font big(FontSpec{40, 400, false, false, VariablePitchSwiss, "ttype"});
    Font small(FontSpec{10, 400, false, false, VariablePitchSwiss, "ttype"});
    const QImage image = Render([&](Surface& s) {
        s.SelectFont(&small);
        s.DrawText(100, -100, "HHHH");
        s.SaveState();
        s.SelectFont(&big);
        s.DrawText(100, -200, "HHHH");
        s.RestoreState();
        s.DrawLine({100, -300}, {300, -300});
        s.DrawText(100, -400, "HHHH");  // the small font again, after the painter's restore
    });
    const auto [smallTop, smallBottom] = DarkSpan(image, false, 90, 130, 96, 200);
    const auto [bigTop, bigBottom] = DarkSpan(image, false, 185, 240, 96, 300);
    const auto [againTop, againBottom] = DarkSpan(image, false, 380, 420, 96, 200);
    EXPECT_LT(smallBottom - smallTop, 10);
    EXPECT_GT(bigBottom - bigTop, 20);
    EXPECT_EQ(againBottom - againTop, smallBottom - smallTop);
    EXPECT_EQ(image.pixel(200, 288), Black) << "the line after a text";
}

TEST(QtSurface, TransparentTextLeavesWhatLiesBeneathItsCell) {
    Font label(FontSpec{16, 600, false, false, VariablePitchSwiss, "ttype"});
    const QImage image = Render([&label](Surface& s) {
        s.FillLightGrey({0, -200, 700, -400});
        s.SelectFont(&label);
        s.SetTextBackground(TextBackground::Transparent);
        s.DrawText(515, -250, "1001");
    });
    const auto [left_first, left_last] = DarkSpan(image, true, 492, 560, 240, 256);
    ASSERT_GT(left_last, left_first) << "the text is drawn";
    int whiteInCell = 0;
    for (int x = 494; x < left_last; ++x) whiteInCell += image.pixel(x, 241) == White;
    EXPECT_EQ(whiteInCell, 0) << "no white ground behind a transparent text";
}

TEST(QtSurface, RestoreStateBringsBackMappingAlignmentAndFont) {
    Font big(FontSpec{40, 400, false, false, VariablePitchSwiss, "ttype"});
    const Font* before = nullptr;
    const Font* inside = nullptr;
    const QImage image = Render([&](Surface& s) {
        s.SaveState();
        before = s.SelectFont(&big);
        s.SetTextAlign(TextAlign::Right);
        s.RestoreState();
        inside = s.SelectFont(nullptr);
        s.SaveState();
        s.RestoreState();
        s.RestoreState();  // one too many: nothing to restore, the mapping stays
        s.FillLightGrey({100, -100, 110, -110});
    });
    EXPECT_EQ(before, nullptr);
    EXPECT_EQ(inside, nullptr) << "the font selected inside the saved state went with it";
    EXPECT_EQ(image.pixel(100, 100), Grey);
    {
        QImage unmapped(50, 50, QImage::Format_RGB32);
        unmapped.fill(Qt::white);
        QPainter painter(&unmapped);
        QtSurface s(painter, 96, 96, QPoint(0, 0));
        s.SaveState();
        s.SetPageMapping();
        s.RestoreState();
        s.FillLightGrey({10, 10, 20, 20});  // device pixels, y down, before any mapping
        painter.end();
        EXPECT_EQ(unmapped.pixel(10, 10), Grey);
        EXPECT_EQ(unmapped.pixel(19, 19), Grey);
        EXPECT_EQ(unmapped.pixel(20, 20), White);
    }
}

TEST(QtSurface, BitmapsAreStretchedIntoTheirRectangle) {
    // 4 bits per pixel, two rows of three: red green blue / blue green red, top row first.
    Bitmap fourBit{
        3, 2, 4, 4, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF}, {0x01, 0x20, 0, 0, 0x21, 0x00, 0, 0}};
    const QImage image = Render([&](Surface& s) { s.StretchBitmap(fourBit, {0, 0, 300, -200}); });
    // 300 x 200 units are 288 x 192 pixels: cells of 96 x 96.
    EXPECT_EQ(image.pixel(10, 10), 0xFFFF0000);
    EXPECT_EQ(image.pixel(150, 10), 0xFF00FF00);
    EXPECT_EQ(image.pixel(280, 90), 0xFF0000FF);
    EXPECT_EQ(image.pixel(10, 150), 0xFF0000FF);
    EXPECT_EQ(image.pixel(280, 150), 0xFFFF0000);
    EXPECT_EQ(image.pixel(288, 150), White);

    Bitmap truncated = fourBit;
    truncated.Bits.resize(5);
    Bitmap oneBit{
        9, 1, 1, 4, {0xFF000000, 0xFFFFFFFF}, {0x80, 0x80, 0, 0}};  // pixels 0 and 8 white
    const QImage other = Render([&](Surface& s) {
        s.FillLightGrey({0, 0, 300, -300});
        s.StretchBitmap(truncated, {0, 0, 300, -200});
        s.StretchBitmap(oneBit, {0, -250, 450, -350});  // 48 pixels a bitmap pixel
    });
    EXPECT_EQ(other.pixel(10, 10), Grey) << "a bitmap whose rows are cut short draws nothing";
    EXPECT_EQ(other.pixel(20, 260), White);
    EXPECT_EQ(other.pixel(100, 260), Black);
    EXPECT_EQ(other.pixel(400, 260), White);
    EXPECT_EQ(other.pixel(440, 260), White) << "past the bitmap the page stays";
}

}  // namespace
}  // namespace tw
