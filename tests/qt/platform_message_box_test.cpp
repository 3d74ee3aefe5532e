// Message boxes on the real Qt backend: icon, buttons, Yes as the default, Y / N keys, line
// breaks, and the window that owns the box.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <functional>

#include "platform/qt/QtDialogWindow.h"
#include "support/QtTestApp.h"

namespace tw {
namespace {

using test::TestHost;
using test::WhenModal;

// Opens real Qt message boxes through the test host and checks how they look, which window owns
// them and which answer they return. Showing a box blocks until it is answered, so each test first
// hands WhenModal a callback and only then makes the call that opens the box. The callback runs
// against the open box, inspects it and closes it with a key or a click, after which the blocked
// call returns its answer. Results needed after the box is gone are carried out in captured local
// variables or, for the dialog, in a member.
TEST(MessageBox, KeysAnswerAsDesktopUsersExpect) {
    struct Case {
        const char* What;
        MessageButtons Buttons;
        Qt::Key Key;
        MessageResult Expected;
    };
    const Case cases[] = {
        {"Enter on Yes/No", MessageButtons::YesNo, Qt::Key_Return, MessageResult::Yes},
        {"Y", MessageButtons::YesNo, Qt::Key_Y, MessageResult::Yes},
        {"N", MessageButtons::YesNo, Qt::Key_N, MessageResult::No},
        {"Enter on OK", MessageButtons::Ok, Qt::Key_Return, MessageResult::Ok},
        {"Escape on OK", MessageButtons::Ok, Qt::Key_Escape, MessageResult::Ok},
    };
    for (const Case& c : cases) {
        TestHost();
        WhenModal<QMessageBox>([&c](QMessageBox* box) {
            // The key goes to the widget that has the focus, as real typing would, and to the box
            // itself if nothing has it. Y and N are pressed without Alt, because QMessageBox
            // matches plain keys against its buttons' mnemonics.
            QTest::keyClick(
                QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : box, c.Key);
        });
        EXPECT_EQ(TestHost().MessageBox(Owner::None(), "Post this invoice to Database?", "?",
                                        MessageIcon::Question, c.Buttons),
                  c.Expected)
            << c.What;
    }
}

TEST(MessageBox, ShowsIconButtonsCaptionAndLineBreaks) {
    struct Case {
        MessageIcon Icon;
        MessageButtons Buttons;
        QMessageBox::Icon ExpectedIcon;
        // The first entry is also the expected default button, so the order of this list matters.
        QStringList ExpectedButtons;
    };
    const Case cases[] = {
        {MessageIcon::Stop, MessageButtons::YesNo, QMessageBox::Critical, {"&Yes", "&No"}},
        {MessageIcon::Question, MessageButtons::YesNo, QMessageBox::Question, {"&Yes", "&No"}},
        {MessageIcon::Warning, MessageButtons::Ok, QMessageBox::Warning, {"OK"}},
        {MessageIcon::Information, MessageButtons::Ok, QMessageBox::Information, {"OK"}},
    };
    for (const Case& c : cases) {
        WhenModal<QMessageBox>([&c](QMessageBox* box) {
            EXPECT_EQ(box->icon(), c.ExpectedIcon);
            EXPECT_FALSE(box->iconPixmap().isNull()) << "the icon is drawn";
            EXPECT_EQ(box->windowTitle(), QStringLiteral("ERROR - FILE(S) MISSING"));
            // A lone carriage return and a CR LF pair each become one line feed: "\r\r" gives two
            // breaks and "\r\n" gives one, not two. The bytes C9 and E9 must arrive as the
            // accented letters they are in Latin-1.
            EXPECT_EQ(box->text(),
                      QString::fromLatin1("**  MISSING  FILE  **\n\n MYLOGO.BMP.\n\xC9t\xE9"));
            QStringList texts;
            for (QAbstractButton* button : box->buttons()) texts << button->text();
            // The order of buttons() is not part of this check, so both lists are sorted. The
            // expected list is sorted in a copy, since the default button is checked against the
            // front of the original.
            texts.sort(Qt::CaseInsensitive);
            QStringList expected = c.ExpectedButtons;
            expected.sort(Qt::CaseInsensitive);
            EXPECT_EQ(texts, expected);
            EXPECT_EQ(box->defaultButton()->text(), c.ExpectedButtons.front());
            EXPECT_EQ(box->parentWidget(), nullptr);
            // Clicking the default button ends the box, which lets the blocked MessageBox call
            // return.
            box->defaultButton()->click();
        });
        TestHost().MessageBox(Owner::None(), "**  MISSING  FILE  **\r\r MYLOGO.BMP.\r\n\xC9t\xE9",
                              "ERROR - FILE(S) MISSING", c.Icon, c.Buttons);
    }
}

TEST(MessageBox, TheStopBoxStaysAboveEverythingWithoutAnOwner) {
    WhenModal<QMessageBox>([](QMessageBox* box) {
        EXPECT_EQ(box->parentWidget(), nullptr);
        EXPECT_TRUE(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(box->text(), QStringLiteral("Runtime error 2 at 0001:0002."));
        // Return sent to the box itself presses its default button, here the only one.
        QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_EQ(TestHost().MessageBox(Owner::SystemModal(), "Runtime error 2 at 0001:0002.", "",
                                    MessageIcon::Stop, MessageButtons::Ok),
              MessageResult::Ok);
}

// A question has no Cancel: Escape and a close request leave it open until Yes or No.
TEST(MessageBox, AQuestionIgnoresEscapeAndCloseAndHasNoCloseBox) {
    // Two answers are tried after the ignored requests: N must give No, and Return must give the
    // default, Yes.
    for (const Qt::Key answerKey : {Qt::Key_N, Qt::Key_Return}) {
        // Each flag starts at the value that fails the test, so a callback that never ran cannot
        // pass.
        bool openAfterEscape = false, openAfterClose = false, closeBox = true;
        WhenModal<QMessageBox>([&](QMessageBox* box) {
            closeBox = box->windowFlags().testFlag(Qt::WindowCloseButtonHint);
            QWidget* focused =
                QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : box;
            // Escape is tried by both routes: at the focused widget, and directly at the box.
            QTest::keyClick(focused, Qt::Key_Escape);
            QTest::keyClick(box, Qt::Key_Escape);
            // Pending events are handled before visibility is read, so that a close still in the
            // queue would be noticed.
            QApplication::processEvents();
            openAfterEscape = box->isVisible();
            box->close();  // what the window manager's close asks for
            QApplication::processEvents();
            openAfterClose = box->isVisible();
            // A box that has already closed needs no answer, and the expectations after the call
            // report that case.
            if (openAfterClose)
                QTest::keyClick(
                    QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : box,
                    answerKey);
        });
        const MessageResult answer =
            TestHost().MessageBox(Owner::None(), "Is Product Taxable?", " TAX?",
                                  MessageIcon::Question, MessageButtons::YesNo);
        EXPECT_TRUE(openAfterEscape);
        EXPECT_TRUE(openAfterClose);
        EXPECT_FALSE(closeBox);
        EXPECT_EQ(answer, answerKey == Qt::Key_N ? MessageResult::No : MessageResult::Yes);
    }
}

// The desktop's title bar shows the program's name for a window whose title is empty (Qt's
// X11 backend does so); a message box with an empty caption has a title of blanks instead.
TEST(MessageBox, AnEmptyCaptionShowsNoTitleText) {
    for (const MessageButtons buttons : {MessageButtons::Ok, MessageButtons::YesNo}) {
        // The starting value is not blank, so the trimmed check fails if the box had no native
        // window to ask.
        QString title = QStringLiteral("unset");
        WhenModal<QMessageBox>([&](QMessageBox* box) {
            // The title is read from the native window, not from the widget, because that is the
            // one handed to the desktop.
            if (QWindow* window = box->windowHandle())
                title = window->title();
            QTest::keyClick(box, Qt::Key_Return);
        });
        TestHost().MessageBox(Owner::None(), "Cannot find Account", "", MessageIcon::Stop, buttons);
        // The two checks together demand blanks: the title must have some characters, yet nothing
        // may remain once it is trimmed.
        EXPECT_FALSE(title.isEmpty()) << "an empty title is shown as the program's name";
        EXPECT_EQ(title.trimmed(), QString()) << "title shown: " << title.toStdString();
    }
}

TEST(MessageBox, IsWideEnoughForItsWholeCaptionAndHasOnlyATitleAndACloseBox) {
    struct Case {
        const char* Text;
        const char* Caption;
    };
    // In the first two rows the caption is longer than the text and has to set the width; in the
    // last row the text does.
    const Case cases[] = {
        {"A100", "Delete this customer?"},
        {"Y", "ERROR - FILE(S) MISSING"},
        {"Post this invoice to Database?", "?"},
    };
    for (const Case& c : cases) {
        WhenModal<QMessageBox>([&c](QMessageBox* box) {
            QFont titleFont = box->font();
            titleFont.setBold(true);
            const QFontMetrics metrics(titleFont);
            // The caption in a bold title font, beside the window icon and three frame buttons.
            const int captionRoom =
                metrics.horizontalAdvance(QLatin1String(c.Caption)) + 4 * metrics.height();
            EXPECT_GE(box->width(), captionRoom) << c.Caption;
            // This is the object name QMessageBox gives to the label that holds its text.
            const QLabel* text = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(text, nullptr);
            EXPECT_GE(text->width(), text->fontMetrics().horizontalAdvance(text->text()))
                << "the text is shown whole: " << c.Text;

            const Qt::WindowFlags flags = box->windowFlags();
            // CustomizeWindowHint turns off the default title bar hints, so the box has just those
            // that are named.
            EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
            EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
            EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
            EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
            EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
            // Unlike a Yes/No question, a box with only OK can be closed with Escape.
            QTest::keyClick(box, Qt::Key_Escape);
        });
        TestHost().MessageBox(Owner::None(), c.Text, c.Caption, MessageIcon::Question,
                              MessageButtons::Ok);
    }
}

// A dialog whose button 1 asks a question owned by the dialog or by one of its edits.
class AskingDialog : public Dialog {
public:
    explicit AskingDialog(Owner owner) : owner_(owner) {
        template_.Name = "ASKING";
        template_.Width = 100;
        template_.Height = 50;
        // Edit 101 is both where the test types and a possible owner of the question; button 1 is
        // the default, so Return in the edit presses it.
        template_.Controls = {
            {ControlKind::Edit, 101, "", 5, 5, 60, 12, TabStop | Border, 0, nullptr},
            {ControlKind::FaceButton, 1, "", 5, 25, 32, 20, TabStop | DefaultButton, 0, nullptr},
        };
    }
    const DialogTemplate& Template() const override { return template_; }
    bool OnCommand(int id, Notify, Controls& controls) override {
        // Commands other than button 1's are reported as not handled.
        if (id != IdOk)
            return false;
        // Read before the question opens, while the innermost dialog is the one handling this
        // command.
        QWidget* expectedParent = TestHost().InnermostDialog();
        WhenModal<QMessageBox>([expectedParent](QMessageBox* box) {
            EXPECT_EQ(box->parentWidget(), expectedParent);
            QTest::keyClick(box, Qt::Key_N);
        });
        answer = TestHost().MessageBox(owner_, "Delete this customer?", "A100",
                                       MessageIcon::Question, MessageButtons::YesNo);
        controls.EndDialog(IdOk);
        return true;
    }
    // Starts as Ok, which a Yes/No question cannot return, so a question that was never asked does
    // not pass for No.
    MessageResult answer = MessageResult::Ok;

private:
    Owner owner_;
    // Template() returns a reference to this member, so it has to live as long as the dialog.
    DialogTemplate template_;
};

TEST(MessageBox, IsOwnedByTheInnermostDialogOrTheWindowOfItsEdit) {
    // Both kinds of owner must lead to the same parent: naming edit 101 gives the dialog window
    // around it, not the edit.
    for (Owner owner : {Owner::Dialog(), Owner::Edit(101)}) {
        AskingDialog dialog(owner);
        // Two callbacks are nested here: this one waits for the dialog and presses Return in it,
        // and OnCommand then sets up the one that answers the question.
        WhenModal<qt::QtDialogWindow>([](qt::QtDialogWindow* window) {
            QTest::keyClick(window->Control(101), Qt::Key_Return);
        });
        EXPECT_EQ(TestHost().RunModal(Owner::None(), dialog), IdOk);
        EXPECT_EQ(dialog.answer, MessageResult::No);
    }
}

}  // namespace
}  // namespace tw
