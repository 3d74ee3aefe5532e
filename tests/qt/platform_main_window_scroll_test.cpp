// The main window's scroller on the real Qt backend: drawn by the application's style, twenty
// steps of fifteen pixels moved by the scrolling keys, and the page's foot inside the window
// when scrolled to the end, at the normal and at twice the scale.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>

#include "app/InvoiceWindow.h"
#include "platform/fake/FakeHost.h"
#include "platform/qt/QtMainWindow.h"
#include "platform/qt/QtSurface.h"
#include "support/QtMainWindowRun.h"
#include "support/QtTestApp.h"
#include "support/TempShop.h"

namespace tw {
namespace {
using qt::QtMainWindow;
using test::Description;
using test::RecordingClient;
using test::RunWindow;
using test::SmallMenu;
using test::TestHost;

// The scroll bar, as tall as the window makes it, is drawn whole by the application's style:
// at the top of its range, in the middle and at its foot it shows as that style draws it.
TEST(MainWindow, TheScrollBarShowsAsTheApplicationStyleDrawsIt) {
    const MenuTemplate menu = SmallMenu();
    RecordingClient client;
    RunWindow(client, menu, [](QtMainWindow& window) {
        QScrollBar* scroller = window.Scroller();
        ASSERT_GT(scroller->height(), 400);
        const std::unique_ptr<QStyle> reference(
            QStyleFactory::create(QApplication::style()->name()));
        ASSERT_NE(reference, nullptr) << "the application's style is not one of Qt's own";
        for (int value : {0, 7, scroller->maximum()}) {
            scroller->setValue(value);
            const QImage shown = scroller->grab().toImage();
            scroller->setStyle(reference.get());
            const QImage expected = scroller->grab().toImage();
            scroller->setStyle(nullptr);
            ASSERT_FALSE(expected.isNull());
            EXPECT_EQ(shown, expected) << "scrolled to " << value;
        }
    });
}

TEST(MainWindow, ScrollerHasTwentyStepsOfFifteenPixels) {
    const MenuTemplate menu = SmallMenu();
    RecordingClient client;
    RunWindow(client, menu, [&client](QtMainWindow& window) {
        QScrollBar* scroller = window.Scroller();
        EXPECT_EQ(scroller->orientation(), Qt::Vertical);
        EXPECT_EQ(scroller->minimum(), 0);
        EXPECT_EQ(scroller->maximum(), 20);
        EXPECT_EQ(scroller->singleStep(), 1);
        EXPECT_TRUE(scroller->hasTracking());
        EXPECT_TRUE(window.findChildren<QScrollBar*>().size() == 1) << "no horizontal scroll bar";

        const QImage top = window.Page()->grab().toImage();
        EXPECT_EQ(top.pixel(50, 96), 0xFFC0C0C0);
        EXPECT_EQ(top.pixel(50, 95), 0xFFFFFFFF);
        scroller->setValue(2);
        const QImage scrolled = window.Page()->grab().toImage();
        EXPECT_EQ(window.ScrollOffset(), -30);
        EXPECT_EQ(scrolled.pixel(50, 66), 0xFFC0C0C0) << "two steps up: 30 pixels higher";
        EXPECT_EQ(scrolled.pixel(50, 65), 0xFFFFFFFF);
        EXPECT_EQ(scrolled.pixel(50, 96), 0xFFFFFFFF);
        scroller->setValue(25);
        EXPECT_EQ(window.ScrollOffset(), -300) << "at most 20 steps";

        const int before = client.paints;
        window.resize(800, 600);
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(window.Page()->width(), 800 - scroller->width());
        EXPECT_GT(client.paints, before) << "a resize repaints the page";
        TestHost().InvalidateMainWindow();
    });
}

TEST(MainWindow, ScrollingKeysMoveThePageInTheScrollersSteps) {
    const MenuTemplate menu = SmallMenu();
    RecordingClient client;
    RunWindow(client, menu, [](QtMainWindow& window) {
        // Short enough that a page step is less than the whole range of 20 steps.
        window.resize(640, 220);
        window.activateWindow();
        QApplication::processEvents();
        QScrollBar* scroller = window.Scroller();
        QWidget* page = window.Page();
        EXPECT_EQ(QApplication::focusWidget(), page) << "the page has the keys from the start";
        const int pageStep = page->height() / 15;
        ASSERT_GT(pageStep, 1);
        ASSERT_LT(pageStep, 20) << "a page step short of the whole range, so the steps show";
        scroller->setValue(0);

        struct Step {
            Qt::Key Key;
            int Expected;
        };
        const Step steps[] = {
            {Qt::Key_Down, 1},   {Qt::Key_Down, 2},
            {Qt::Key_Up, 1},     {Qt::Key_PageDown, 1 + pageStep},
            {Qt::Key_PageUp, 1}, {Qt::Key_End, 20},
            {Qt::Key_Down, 20},  {Qt::Key_PageDown, 20},
            {Qt::Key_Home, 0},   {Qt::Key_Up, 0},
            {Qt::Key_PageUp, 0},
        };
        for (const Step& step : steps) {
            QTest::keyClick(QApplication::focusWidget(), step.Key);
            EXPECT_EQ(scroller->value(), step.Expected) << QTest::toString(step.Key);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        QApplication::processEvents();
        EXPECT_EQ(window.ScrollOffset(), -300) << "the page follows the keys";
    });
}

// The page as the window paints it at `offset`, into an image that reaches far below the page
// area, at the window's pixel ratio: whatever it holds below the area is cut off on screen.
QImage PageBeyondTheWindow(WindowClient& client, QWidget* page, int offset) {
    const qreal ratio = page->devicePixelRatioF();
    QImage image(QSize(page->width(), page->height() + 1000) * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    qt::QtSurface surface(painter, page->logicalDpiX(), page->logicalDpiY(), QPoint(0, offset));
    client.Paint(surface);
    return image;
}

// The lowest device row holding anything darker than the grey bands; -1 for none.
int LowestDarkRow(const QImage& image) {
    for (int y = image.height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 150)
                return y;
        }
    }
    return -1;
}

// A composed invoice in the program's own window. Scrolled to the end, the foot of the page
// (the grand total, "$" and its descender included) lies inside the page area, and the range is
// the fewest steps that bring it there (never fewer than 20), worked out again on a resize.
// Run as it is, and again below at twice the scale on a screen that holds the window.
TEST(MainWindow, ScrolledToTheEndThePagesFootIsInsideTheWindow) {
    test::TempShop shop;
    for (const char* name :
         {"win_f1.pas", "win_f3.pas", "win_f4.pas", "win_f5.pas", "win_f6.pas", "mylogo.bmp"}) {
        test::TempShop::WriteFile(name, "");
    }
    test::TempShop::WriteFile("win_f2.pas", "1001\r\n");
    fake::FakeHost fakeHost;
    CurrentInvoice invoice;
    InvoiceWindow client(fakeHost, invoice);
    ASSERT_TRUE(fakeHost.Unused().empty());
    invoice.Customer = {"A100", "Harbor Hardware", "", "17 Dock Street", "Port Alden, ME"};
    invoice.HeaderPresent = true;
    invoice.ItemsPresent = true;
    invoice.Amounts.Subtotal = ParseAmount("13.00");
    invoice.Amounts.TaxTotal = ParseAmount("1.07");
    invoice.Amounts.GrandTotal = ParseAmount("14.07");
    StartNewItemList(invoice);

    const QString expectedRatio = qEnvironmentVariable("TW_EXPECT_PIXEL_RATIO", "1");
    QtHost& host = TestHost();
    QTimer::singleShot(0, [&] {
        QtMainWindow* window = host.MainWindow();
        ASSERT_NE(window, nullptr);
        QApplication::processEvents();
        EXPECT_EQ(window->devicePixelRatioF(), expectedRatio.toDouble());
        EXPECT_TRUE(window->screen()->geometry().contains(window->frameGeometry()))
            << "the screen holds the window";
        QWidget* page = window->Page();
        QScrollBar* scroller = window->Scroller();
        for (const int height : {480, 300, 900}) {
            window->resize(640, height);
            QApplication::processEvents();
            const int range = scroller->maximum();
            EXPECT_GE(range, 20) << "at " << height;
            const int bottom = static_cast<int>(page->height() * page->devicePixelRatioF());
            auto footAt = [&](int steps) {
                return LowestDarkRow(PageBeyondTheWindow(client, page, -15 * steps));
            };
            EXPECT_LT(footAt(range), bottom) << "at " << height << ": the foot inside at the end";
            if (range > 20) {
                EXPECT_GE(footAt(range - 1), bottom) << "at " << height << ": the fewest steps";
            }
            scroller->triggerAction(QAbstractSlider::SliderToMaximum);
            QApplication::processEvents();
            EXPECT_EQ(window->ScrollOffset(), -15 * range);
            const QImage shown = page->grab().toImage();
            EXPECT_EQ(LowestDarkRow(shown), footAt(range)) << "at " << height << ": as painted";
            if (height == 480) {
                EXPECT_GT(range, 20) << "the first size needs more than 20 steps";
                const std::string dir = TW_E2E_SCREENSHOTS;
                QDir().mkpath(QString::fromStdString(dir));
                EXPECT_TRUE(window->grab().save(QString::fromStdString(
                    dir + "/window-scrolled-to-the-end-x" + expectedRatio.toStdString() + ".png")));
            }
            if (height == 900) {
                EXPECT_EQ(range, 20) << "a window that shows the whole page keeps 20 steps";
            }
        }
        host.CloseMainWindow();
    });
    host.RunMainWindow(client.Description(), client);
}

TEST(MainWindow, ScrolledToTheEndThePagesFootIsInsideTheWindowAtTwiceTheScale) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile screens(dir.filePath("screens.json"));
    ASSERT_TRUE(screens.open(QIODevice::WriteOnly));
    screens.write(R"({"screens": [{"name": "big", "x": 0, "y": 0, "width": 2400, "height": 2000,
                  "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    screens.close();
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName());
    environment.insert("QT_SCALE_FACTOR", "2");
    environment.insert("TW_EXPECT_PIXEL_RATIO", "2");
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QFile::symLinkTarget("/proc/self/exe"),
                {"--gtest_filter=MainWindow.ScrolledToTheEndThePagesFootIsInsideTheWindow"});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

}  // namespace
}  // namespace tw
