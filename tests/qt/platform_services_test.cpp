// The small host services on the real Qt backend: the clipboard's image, the cursor, the date.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QCursor>
#include <QDate>
#include <QGuiApplication>
#include <QImage>
#include <cstring>

#include "support/QtTestApp.h"

namespace tw {
namespace {

using test::TestHost;

TEST(HostServices, ClipboardGivesItsImageTopDownAsThirtyTwoBitsAndNothingForText) {
    QtHost& host = TestHost();
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Two opposite corners get different colours, so rows given bottom-up or columns mirrored
    // would fail the pixel checks.
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(2, 1, qRgb(0, 0, 255));
    QGuiApplication::clipboard()->setImage(image);
    const std::optional<Bitmap> bitmap = host.ClipboardBitmap();
    ASSERT_TRUE(bitmap.has_value());
    EXPECT_EQ(bitmap->Width, 3);
    EXPECT_EQ(bitmap->Height, 2);
    EXPECT_EQ(bitmap->BitsPerPixel, 32);
    EXPECT_EQ(bitmap->Stride, 12);
    // Fatal on a mismatch, because the pixel reads below rely on 2 rows of 12 bytes being there.
    ASSERT_EQ(bitmap->Bits.size(), 24u);
    auto pixel = [&](int x, int y) {
        std::uint32_t value;
        // Copies four bytes out of the byte buffer; pixel (2, 1) starts at 1 * 12 + 2 * 4 = 20,
        // the last four of the 24.
        std::memcpy(&value, bitmap->Bits.data() + y * bitmap->Stride + x * 4, 4);
        return value;
    };
    EXPECT_EQ(pixel(0, 0), 0xFFFF0000u) << "the top row comes first";
    EXPECT_EQ(pixel(2, 1), 0xFF0000FFu);
    EXPECT_EQ(pixel(1, 0), 0xFFFFFFFFu);

    // Setting text replaces the image on the clipboard, so a picture still returned here would be
    // a stale one.
    QGuiApplication::clipboard()->setText(QStringLiteral("just text"));
    EXPECT_FALSE(host.ClipboardBitmap().has_value());
}

TEST(HostServices, WaitCursorUntilTheArrowComesBackAndTodayFromTheClock) {
    QtHost& host = TestHost();
    host.SetCursor(Cursor::Wait);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    host.SetCursor(Cursor::Arrow);
    // Qt stacks override cursors, so null here means the single arrow removed everything the wait
    // had pushed.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    host.SetCursor(Cursor::Arrow);  // an arrow without a wait before it changes nothing
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // Reading the date on both sides of the call keeps the test from failing when midnight passes
    // in between.
    const QDate before = QDate::currentDate();
    const CalendarDate today = host.Today();
    const QDate after = QDate::currentDate();
    const QDate got(today.Year, today.Month, today.Day);
    EXPECT_TRUE(got == before || got == after);
}

}  // namespace
}  // namespace tw
