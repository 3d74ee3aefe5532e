// A checked edit of the real new-account dialog refusing a character typed into it: the warning
// comes over the dialog, and the dialog stays open with the edit's whole text selected and focused.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <string>

#include "dialogs/AccountDialog.h"
#include "platform/qt/QtDialogWindow.h"
#include "platform/qt/QtHost.h"
#include "resources/ControlIds.h"

namespace tw {
namespace {

// Types `text` into `widget` key by key, as the keyboard does.
void TypeKeys(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &press);
        QCoreApplication::sendEvent(widget, &release);
    }
}

void PressKey(QWidget* widget, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QCoreApplication::sendEvent(widget, &release);
}

// Runs `step` from the event loop once `ready()` holds (checked every 20 ms, for 5 s at most).
void WhenReady(std::function<bool()> ready, std::function<void()> step, int triesLeft = 250) {
    QTimer::singleShot(20, [=] {
        if (ready()) {
            step();
        } else if (triesLeft > 0) {
            WhenReady(ready, step, triesLeft - 1);
        } else {
            ADD_FAILURE() << "the window to act on never came";
            QApplication::exit(1);
        }
    });
}

struct SeenBox {
    bool Shown = false;
    std::string Text, Caption;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QWidget* Parent = nullptr;
    int Buttons = 0;
};

TEST(CheckedEditOnQt, RefusedCharacterWarnsThenSelectsTheWholeTextAndKeepsTheDialogOpen) {
    int argc = 1;
    char name[] = "dialogs_checked_edit_test";
    char* argv[] = {name, nullptr};
    QtHost host(argc, argv);
    AccountDialog dialog(host);

    SeenBox seen;
    bool stillOpen = false;
    bool wholeTextSelected = false;
    bool editFocused = false;
    QString typedAccount, typedAddress;
    QWidget* dialogWindow = nullptr;

    auto dialogShown = [&] {
        qt::QtDialogWindow* window = host.InnermostDialog();
        return window != nullptr && window->isVisible();
    };
    WhenReady(dialogShown, [&] {
        qt::QtDialogWindow* window = host.InnermostDialog();
        dialogWindow = window;
        auto* account = qobject_cast<QLineEdit*>(window->Control(AccountNumberEditId));
        auto* address = qobject_cast<QLineEdit*>(window->Control(AddressEditId));
        ASSERT_NE(account, nullptr);
        ASSERT_NE(address, nullptr);
        TypeKeys(account, QStringLiteral("A100"));
        TypeKeys(address, QStringLiteral("12 Main #5"));
        typedAccount = account->text();
        typedAddress = address->text();

        // The warning is modal too: answer it from the loop it runs.
        WhenReady([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); },
                  [&] {
                      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                      seen.Shown = true;
                      seen.Text = box->text().toStdString();
                      seen.Caption = box->windowTitle().toStdString();
                      seen.Icon = box->icon();
                      seen.Parent = box->parentWidget();
                      seen.Buttons = static_cast<int>(box->buttons().size());
                      PressKey(box, Qt::Key_Return);
                  });
        PressKey(window, Qt::Key_Return);  // OK: comes back once the warning is answered

        stillOpen = window->isVisible() && host.InnermostDialog() == window;
        wholeTextSelected =
            address->hasSelectedText() && address->selectedText() == address->text();
        editFocused = window->focusWidget() == address;
        PressKey(window, Qt::Key_Escape);
    });

    const int result = host.RunModal(Owner::MainWindow(), dialog);

    EXPECT_EQ(typedAccount, QStringLiteral("A100"));
    EXPECT_EQ(typedAddress, QStringLiteral("12 Main #5"));  // typing itself refuses nothing
    ASSERT_TRUE(seen.Shown) << "no warning was shown";
    EXPECT_EQ(seen.Text, "Invalid character");
    EXPECT_EQ(seen.Caption, "Data error");
    EXPECT_EQ(seen.Icon, QMessageBox::Warning);
    EXPECT_EQ(seen.Buttons, 1);
    EXPECT_EQ(seen.Parent, dialogWindow);  // over the dialog that holds the edit
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(wholeTextSelected);
    EXPECT_TRUE(editFocused);
    EXPECT_EQ(result, IdCancel);
    EXPECT_EQ(dialog.Entered(), CustomerRecord{});  // Cancel copied nothing out
}

}  // namespace
}  // namespace tw
