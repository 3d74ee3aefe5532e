// The main window's menu bar on the real Qt backend, built from a template: its texts and the
// command numbers it delivers, picture items with their texts as accessible names, and
// shortcut texts that bind no keys.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <string>
#include <vector>

#include "platform/qt/QtMainWindow.h"
#include "support/QtMainWindowRun.h"
#include "support/QtTestApp.h"

namespace tw {
namespace {
using qt::QtMainWindow;
using test::RecordingClient;
using test::RunWindow;
using test::SmallMenu;

// The checks run in the function handed to RunWindow, while the window is up; the recorded
// commands are read after RunWindow has returned. An ASSERT that fails inside leaves just that
// function, so the checks after it still run.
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
        // A shortcut set on the action would let Qt trigger the command from the keyboard, so the
        // action must carry none, whatever its text says.
        EXPECT_TRUE(popups[2]->menu()->actions()[0]->shortcut().isEmpty());
        for (QAction* popup : popups) {
            for (QAction* item : popup->menu()->actions()) {
                // A separator is a QAction too: it counts among the three items checked above but
                // has no command to deliver.
                if (!item->isSeparator())
                    item->trigger();
            }
        }
    });
    EXPECT_EQ(code, 0);
    // The numbers stand in the order the items were triggered. Invoice has three items, one of
    // them a separator, so it gives the first two: 1200 for its first item and 24340 for its exit
    // item.
    EXPECT_EQ(client.commands, (std::vector<int>{1200, 24340, 1, 1300, 1400}));
}

TEST(MainWindow, PictureItemsShowThePictureAndKeepTheirTextAsAccessibleName) {
    const MenuTemplate menu = SmallMenu();
    RecordingClient client;
    RunWindow(client, menu, [](QtMainWindow& window) {
        QMenu* invoice = window.menuBar()->actions()[0]->menu();
        QMenu* print = window.menuBar()->actions()[1]->menu();
        // popup() returns at once, unlike exec(), and lays the menu out, which the item geometry
        // and the grabbed image below depend on.
        invoice->popup(QPoint(0, 0));
        print->popup(QPoint(0, 0));
        QApplication::processEvents();

        QAccessibleInterface* invoiceMenu = QAccessible::queryAccessibleInterface(invoice);
        QAccessibleInterface* printMenu = QAccessible::queryAccessibleInterface(print);
        ASSERT_NE(invoiceMenu, nullptr);
        ASSERT_EQ(invoiceMenu->childCount(), 3);
        EXPECT_EQ(invoiceMenu->child(2)->text(QAccessible::Name), QStringLiteral("Exit   Alt-F4"));
        EXPECT_EQ(printMenu->child(1)->text(QAccessible::Name), QStringLiteral("Print"));
        // The item's text is "&Start Auto Invoice"; the accessible name comes without the
        // mnemonic's ampersand.
        EXPECT_EQ(invoiceMenu->child(0)->text(QAccessible::Name),
                  QStringLiteral("Start Auto Invoice"));

        // The item is as big as its picture (30 x 20), the text item only as tall as a line.
        const QRect exitItem = invoice->actionGeometry(invoice->actions()[2]);
        EXPECT_GE(exitItem.height(), 20);
        EXPECT_GE(exitItem.width(), 30);
        const QImage shown = invoice->grab().toImage();
        // The second sample, at 13, 13 from the corner, still lies within the 30 x 20 picture.
        // Geometry is in logical pixels and the image in device pixels, so the two agree only at a
        // pixel ratio of 1.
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
        // keyClick offers the press to Qt's shortcuts before the widget gets it, so a bound key
        // would show up as a recorded command.
        QTest::keyClick(window.Page(), Qt::Key_Insert, Qt::ControlModifier);
        QTest::keyClick(&window, Qt::Key_Insert, Qt::ControlModifier);
        QTest::keyClick(&window, Qt::Key_F4, Qt::AltModifier);
    });
    EXPECT_TRUE(client.commands.empty());
}

}  // namespace
}  // namespace tw
