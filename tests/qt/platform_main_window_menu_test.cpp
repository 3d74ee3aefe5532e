// The main window on the real Qt backend: caption and placement, the menu bar built from a
// template (texts, commands, picture items with their accessible names, no key bindings), the
// scroller and its shift of the page, and closing through the client's consent.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "app/InvoiceWindow.h"
#include "platform/fake/FakeHost.h"
#include "platform/qt/QtDialogWindow.h"
#include "platform/qt/QtMainWindow.h"
#include "platform/qt/QtMenuBuilder.h"
#include "platform/qt/QtSurface.h"
#include "support/QtTestApp.h"
#include "support/TempShop.h"

namespace tw {
namespace {

using qt::QtDialogWindow;
using qt::QtMainWindow;
using test::TestHost;
using test::WhenModal;

const char* const SquarePicture[] = {
    "30 20 2 1",
    "  c #00FFFF",
    "# c #FF0000",
    "##############################",
    "#                            #",
    "#                            #",
    "#                            #",
    "#                            #",
    "#                            #",
    "#                            #",
    "#                            #",
    "#                            #",
    "#                            #",
    "#                            #",
    "#                            #",
    "#                            #",
    "#                            #",
    "#                            #",
    "#                            #",
    "#                            #",
    "#                            #",
    "#                            #",
    "##############################",
};

MenuTemplate SmallMenu() {
    MenuTemplate menu;
    menu.Id = 1100;
    menu.Popups = {
        {"&Invoice",
         {{false, "&Start Auto Invoice", 1200, nullptr},
          {true, "", 0, nullptr},
          {false, "E&xit   Alt-F4", 24340, SquarePicture}}},
        {"&Print", {{false, "         ", 1, nullptr}, {false, "Print", 1300, SquarePicture}}},
        {"&Header", {{false, "&Paste\tCtrl+Ins", 1400, nullptr}}},
    };
    return menu;
}

class RecordingClient : public WindowClient {
public:
    void Paint(Surface& surface) override {
        ++paints;
        paintedHeaders.push_back(header);
        surface.SetPageMapping();
        surface.FillLightGrey({0, -100, 100, -110});  // rows 96 to 105 at the top of the range
    }
    void OnCommand(int command) override { commands.push_back(command); }
    bool CanClose() override {
        ++closeAsked;
        return closeAnswer;
    }
    void OnDestroy() override { ++destroyed; }

    int paints = 0;
    std::string header;  // what the page shows, as a command's prompts change it
    std::vector<std::string> paintedHeaders;
    std::vector<int> commands;
    int closeAsked = 0;
    bool closeAnswer = true;
    int destroyed = 0;
};

MainWindowSpec Description(const MenuTemplate& menu) {
    MainWindowSpec description;
    description.Caption = "TALLYWICK";
    description.X = 0;
    description.Y = 0;
    description.Menu = &menu;
    return description;
}

// Runs the window and `inside` from its loop; the window is closed afterwards.
int RunWindow(RecordingClient& client, const MenuTemplate& menu,
              std::function<void(QtMainWindow&)> inside) {
    QtHost& host = TestHost();
    QTimer::singleShot(0, [&host, inside] {
        QtMainWindow* window = host.MainWindow();
        if (window == nullptr) {
            ADD_FAILURE() << "no main window while the loop runs";
            return;
        }
        inside(*window);
        host.CloseMainWindow();
    });
    return host.RunMainWindow(Description(menu), client);
}

TEST(MainWindow, MenuBarFollowsItsTemplateAndDeliversCommandNumbers) {
    const MenuTemplate menu = SmallMenu();
    RecordingClient client;
    const int code = RunWindow(client, menu, [](QtMainWindow& window) {
        EXPECT_EQ(window.windowTitle(), QStringLiteral("TALLYWICK"));
        EXPECT_EQ(window.accessibleName(), QStringLiteral("TALLYWICK"));
        EXPECT_EQ(window.size(), QSize(640, 480));
        EXPECT_EQ(window.pos(), QPoint(0, 0));

        const QList<QAction*> popups = window.menuBar()->actions();
        ASSERT_EQ(popups.size(), 3);
        QStringList titles;
        for (QAction* popup : popups) titles << popup->text();
        EXPECT_EQ(titles, (QStringList{"&Invoice", "&Print", "&Header"}));

        QMenu* invoice = popups[0]->menu();
        ASSERT_NE(invoice, nullptr);
        const QList<QAction*> items = invoice->actions();
        ASSERT_EQ(items.size(), 3);
        EXPECT_EQ(items[0]->text(), QStringLiteral("&Start Auto Invoice"));
        EXPECT_TRUE(items[1]->isSeparator());
        EXPECT_TRUE(popups[2]->menu()->actions()[0]->shortcut().isEmpty());
        for (QAction* popup : popups) {
            for (QAction* item : popup->menu()->actions()) {
                if (!item->isSeparator())
                    item->trigger();
            }
        }
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(client.commands, (std::vector<int>{1200, 24340, 1, 1300, 1400}));
}

TEST(MainWindow, PictureItemsShowThePictureAndKeepTheirTextAsAccessibleName) {
    const MenuTemplate menu = SmallMenu();
    RecordingClient client;
    RunWindow(client, menu, [](QtMainWindow& window) {
        QMenu* invoice = window.menuBar()->actions()[0]->menu();
        QMenu* print = window.menuBar()->actions()[1]->menu();
        invoice->popup(QPoint(0, 0));
        print->popup(QPoint(0, 0));
        QApplication::processEvents();

        QAccessibleInterface* invoiceMenu = QAccessible::queryAccessibleInterface(invoice);
        QAccessibleInterface* printMenu = QAccessible::queryAccessibleInterface(print);
        ASSERT_NE(invoiceMenu, nullptr);
        ASSERT_EQ(invoiceMenu->childCount(), 3);
        EXPECT_EQ(invoiceMenu->child(2)->text(QAccessible::Name), QStringLiteral("Exit   Alt-F4"));
        EXPECT_EQ(printMenu->child(1)->text(QAccessible::Name), QStringLiteral("Print"));
        EXPECT_EQ(invoiceMenu->child(0)->text(QAccessible::Name),
                  QStringLiteral("Start Auto Invoice"));

        // The item is as big as its picture (30 x 20), the text item only as tall as a line.
        const QRect exitItem = invoice->actionGeometry(invoice->actions()[2]);
        EXPECT_GE(exitItem.height(), 20);
        EXPECT_GE(exitItem.width(), 30);
        const QImage shown = invoice->grab().toImage();
        const QPoint picture = exitItem.topLeft() + QPoint(3, 3);
        EXPECT_EQ(shown.pixel(picture), 0xFFFF0000)
            << "the picture's red frame at the item's corner";
        EXPECT_EQ(shown.pixel(picture + QPoint(10, 10)), 0xFF00FFFF) << "its cyan ground";
        invoice->hide();
        print->hide();
    });
}

TEST(MainWindow, ShortcutTextsBindNoKeys) {
    const MenuTemplate menu = SmallMenu();
    RecordingClient client;
    RunWindow(client, menu, [](QtMainWindow& window) {
        QTest::keyClick(window.Page(), Qt::Key_Insert, Qt::ControlModifier);
        QTest::keyClick(&window, Qt::Key_Insert, Qt::ControlModifier);
        QTest::keyClick(&window, Qt::Key_F4, Qt::AltModifier);
    });
    EXPECT_TRUE(client.commands.empty());
}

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
    invoice.SubtotalText = "13.00";
    invoice.TaxTotalText = "1.07";
    invoice.GrandTotalText = "$ 14.07";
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

// A prompt whose OnInit changes what the page shows, as an entry command's prompts do.
class HeaderPrompt : public Dialog {
public:
    explicit HeaderPrompt(std::function<void()> onInit) : onInit_(std::move(onInit)) {
        template_.Name = "PROMPT";
        template_.Flags = DialogCaption;
        template_.Width = 100;
        template_.Height = 40;
        template_.Controls = {
            {ControlKind::Edit, 101, "", 5, 5, 60, 12, TabStop | Border, 0, nullptr}};
    }
    const DialogTemplate& Template() const override { return template_; }
    void OnInit(Controls&) override {
        if (onInit_)
            onInit_();
    }

private:
    std::function<void()> onInit_;
    DialogTemplate template_;
};

// Whatever was painted while the modal window of type T was up, then closes it.
template <class T>
void ReadPaintsThenClose(RecordingClient& client, std::vector<std::string>& seen) {
    WhenModal<T>([&client, &seen](T* window) {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        seen = client.paintedHeaders;
        if constexpr (std::is_same_v<T, QMessageBox>) {
            window->defaultButton()->click();  // a question cannot just be closed
        } else {
            window->close();
        }
    });
}

// The page was painted, and every time with this header.
auto DrawnOnlyWith(const std::string& header) {
    return testing::AllOf(testing::Not(testing::IsEmpty()), testing::Each(header));
}

TEST(MainWindow, ThePageIsDrawnAgainFromTheClientWhileACommandsNextWindowWaits) {
    const MenuTemplate menu = SmallMenu();
    RecordingClient client;
    RunWindow(client, menu, [&client](QtMainWindow&) {
        QApplication::processEvents();
        QtHost& host = TestHost();
        std::vector<std::string> seen;

        // The account accepted at one prompt is on the page while the next prompt waits.
        HeaderPrompt account([&client] { client.header = "A100"; });
        WhenModal<QtDialogWindow>([](QtDialogWindow* window) { window->close(); });
        host.RunModal(Owner::MainWindow(), account);
        client.paintedHeaders.clear();
        HeaderPrompt orderDate(nullptr);
        ReadPaintsThenClose<QtDialogWindow>(client, seen);
        host.RunModal(Owner::MainWindow(), orderDate);
        EXPECT_THAT(seen, DrawnOnlyWith("A100")) << "after a prompt closed";

        // And under a message box that follows a change.
        client.header = "B200";
        client.paintedHeaders.clear();
        ReadPaintsThenClose<QMessageBox>(client, seen);
        host.MessageBox(Owner::MainWindow(), "Do another Product?", "?", MessageIcon::Question,
                        MessageButtons::YesNo);
        EXPECT_THAT(seen, DrawnOnlyWith("B200")) << "under a message box";

        // A status box paints the page before the program goes on working.
        client.header = "C300";
        client.paintedHeaders.clear();
        DialogTemplate status;
        status.Name = "PRINTING";
        status.Width = 80;
        status.Height = 30;
        auto shown = host.ShowModeless(Owner::MainWindow(), status);
        EXPECT_THAT(client.paintedHeaders, DrawnOnlyWith("C300")) << "when a status box opens";
        client.header = "D400";
        client.paintedHeaders.clear();
        shown.reset();
        QApplication::processEvents();
        EXPECT_THAT(client.paintedHeaders, DrawnOnlyWith("D400")) << "when a status box closes";
    });
}

TEST(MainWindow, ClosesOnlyWhenTheClientAgreesAndThenTellsItOnce) {
    const MenuTemplate menu = SmallMenu();
    RecordingClient client;
    client.closeAnswer = false;
    const int code = RunWindow(client, menu, [&client](QtMainWindow& window) {
        window.close();
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(client.destroyed, 0);
        client.closeAnswer = true;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(client.closeAsked, 2);
    EXPECT_EQ(client.destroyed, 1);
    EXPECT_EQ(TestHost().MainWindow(), nullptr);
    TestHost().InvalidateMainWindow();  // no window: nothing to repaint, and no harm
    TestHost().CloseMainWindow();
}

}  // namespace
}  // namespace tw
