// The prompt dialog on the real Qt host: keystrokes typed into the edit that has the focus,
// Enter and Escape, as a user at the keyboard would.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "entry/PromptDialog.h"
#include "platform/qt/QtDialogWindow.h"
#include "platform/qt/QtHost.h"
#include "resources/ControlIds.h"

namespace tw {
namespace {

int hostArgc = 1;
char hostName[] = "qt_entry_prompt_test";
char* hostArgv[] = {hostName, nullptr};
std::unique_ptr<QtHost> host;

// Made on first use, so listing the tests needs no display.
QtHost& Host() {
    if (!host)
        host = std::make_unique<QtHost>(hostArgc, hostArgv);
    return *host;
}

// Where the keyboard goes: the focused widget of the open prompt.
QWidget* KeyboardTarget(qt::QtDialogWindow& dialog) {
    QWidget* focused = QApplication::focusWidget();
    return focused != nullptr ? focused : dialog.focusWidget();
}

void Press(QWidget* target, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

void TypeText(QWidget* target, const QString& text) {
    for (QChar c : text) {
        int key = c.isLetter()  ? Qt::Key_A + (c.toUpper().unicode() - 'A')
                  : c.isDigit() ? Qt::Key_0 + (c.unicode() - '0')
                                : Qt::Key_unknown;
        if (c.unicode() > 127)
            key = Qt::Key_unknown;
        Press(target, key, QString(c));
    }
}

// Runs `user` once the prompt is on screen; if the user's keys leave it open, it is closed
// with Cancel so that a failing test cannot hang.
void WhenThePromptOpens(std::function<void(qt::QtDialogWindow&)> user) {
    auto* timer = new QTimer;
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, ticks, user] {
        qt::QtDialogWindow* dialog = Host().InnermostDialog();
        if (dialog == nullptr || !dialog->isVisible()) {
            if (++*ticks > 500) {
                ADD_FAILURE() << "the prompt never showed";
                timer->stop();
                timer->deleteLater();
            }
            return;
        }
        timer->stop();
        timer->deleteLater();
        user(*dialog);
        if (Host().InnermostDialog() == dialog && dialog->isVisible()) {
            ADD_FAILURE() << "the prompt is still open after the user's keys";
            dialog->EndDialog(IdCancel);
        }
    });
    timer->start(10);
}

QLineEdit* PromptEdit(qt::QtDialogWindow& dialog) {
    return qobject_cast<QLineEdit*>(dialog.Control(PromptEditId));
}

TEST(QtPrompt, TypingReplacesTheSelectedTextRefusesTheEleventhCharacterAndEnterConfirms) {
    Host();
    std::string text = "old text";
    QString shownCaption, shownPrompt, selected, afterTyping;
    bool editFocused = false;
    int maxLength = -1;
    WhenThePromptOpens([&](qt::QtDialogWindow& dialog) {
        QLineEdit* edit = PromptEdit(dialog);
        ASSERT_NE(edit, nullptr);
        shownCaption = dialog.windowTitle();
        if (auto* label = qobject_cast<QLabel*>(dialog.Control(PromptTextId)))
            shownPrompt = label->text();
        selected = edit->selectedText();
        maxLength = edit->maxLength();
        QWidget* target = KeyboardTarget(dialog);
        editFocused = target == edit;
        TypeText(target, "0123456789X");
        afterTyping = edit->text();
        Press(target, Qt::Key_Return);
    });
    EXPECT_EQ(RunPrompt(Host(), "QUANITY", "Enter Quanity of Product:", text, 11), 1);
    EXPECT_EQ(shownCaption, "QUANITY");
    EXPECT_EQ(shownPrompt, "Enter Quanity of Product:");
    EXPECT_TRUE(editFocused);
    EXPECT_EQ(selected, "old text");
    EXPECT_EQ(maxLength, 10);
    EXPECT_EQ(afterTyping, "0123456789");
    EXPECT_EQ(text, "0123456789");
}

TEST(QtPrompt, EscapeLeavesTheCallersText) {
    Host();
    std::string text = "A100";
    QString afterTyping;
    WhenThePromptOpens([&](qt::QtDialogWindow& dialog) {
        QWidget* target = KeyboardTarget(dialog);
        TypeText(target, "B2");
        if (QLineEdit* edit = PromptEdit(dialog))
            afterTyping = edit->text();
        Press(target, Qt::Key_Escape);
    });
    EXPECT_EQ(RunPrompt(Host(), "Account Number", "Enter Account No:", text, 11), 2);
    EXPECT_EQ(afterTyping, "B2");
    EXPECT_EQ(text, "A100");
}

TEST(QtPrompt, EnterHandsBackLatin1TextAndFiftyCharactersAtCapacityFiftyOne) {
    Host();
    std::string text = "Widget";
    WhenThePromptOpens([&](qt::QtDialogWindow& dialog) {
        QWidget* target = KeyboardTarget(dialog);
        TypeText(target, QString::fromLatin1("Caf\xe9 ") + QString(50, QChar('x')));
        Press(target, Qt::Key_Enter);
    });
    EXPECT_EQ(RunPrompt(Host(), "DESCRIPTION", "Enter Product Description:", text, 51), 1);
    EXPECT_EQ(text, "Caf\xe9 " + std::string(45, 'x'));
}

}  // namespace
}  // namespace tw

// The application goes before the program's exit: left to the exit handlers, Qt's input
// devices would be torn down after parts of Qt they need.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    tw::host.reset();
    return result;
}
