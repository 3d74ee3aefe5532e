// Pasting into the single-line edits of the real dialogs: the clipboard's text goes in with
// Ctrl+V, as a user pastes it, and what reaches the field and the file is one line, cut at
// the first line end, and as much of a long text as the edit has room for.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "QtTestApp.h"
#include "dialogs/MaintenanceCommands.h"
#include "entry/PromptDialog.h"
#include "platform/qt/QtDialogWindow.h"
#include "unit/support/TempShop.h"

namespace tw {
namespace {

using test::TempShop;
using test::TestHost;
using test::WhenModal;

std::string CrLf(std::initializer_list<std::string> lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
}

QLineEdit* EditOf(qt::QtDialogWindow* window, int id) {
    auto* edit = qobject_cast<QLineEdit*>(window->Control(id));
    EXPECT_NE(edit, nullptr) << "no edit " << id;
    return edit;
}

// Puts `text` on the clipboard and presses Ctrl+V in the edit; gives what the edit then holds.
QString Paste(QLineEdit* edit, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    edit->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    return edit->text();
}

// A message box where none belongs fails the test; it is answered and the dialog under it
// cancelled, so that nothing waits for a user.
void FailOnAMessageBox(qt::QtDialogWindow* window) {
    auto* timer = new QTimer();
    auto ticks = std::make_shared<int>(0);
    QPointer<qt::QtDialogWindow> dialog(window);
    QObject::connect(timer, &QTimer::timeout, [timer, ticks, dialog] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ADD_FAILURE() << "unexpected message box: " << box->text().toStdString();
            QTest::keyClick(box, Qt::Key_Return);
            if (dialog)
                dialog->EndDialog(IdCancel);
        } else if (++*ticks < 100) {
            return;
        }
        timer->stop();
        timer->deleteLater();
    });
    timer->start(20);
}

const QString LongText = QStringLiteral("1234567890").repeated(20);

// The part of the long text an edit took: something, and only a start of what was pasted.
void ExpectStartOfLongText(const QString& taken, const char* where) {
    EXPECT_FALSE(taken.isEmpty()) << where << ": a long paste inserted nothing";
    EXPECT_TRUE(LongText.startsWith(taken)) << where << ": " << taken.toStdString();
    EXPECT_LT(taken.size(), LongText.size()) << where;
}

TEST(EditPaste, ThePromptTakesTheFirstLineAndWhatFits) {
    struct Case {
        QString Pasted;
        std::string Expected;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("PO1\r\n*9999"), "PO1"},
        {QStringLiteral("PO1\n*9999"), "PO1"},
        {QStringLiteral("PO1\r*9999"), "PO1"},
        {QStringLiteral("0123456789ABCDEF"), "0123456789"},
        {QStringLiteral("\r\nPO2"), ""},
        // A character the program's texts cannot hold ends what is taken, as a line end does.
        {QString::fromUtf8("Caf\xc3\xa9 \xe2\x84\xa2 1"), "Caf\xe9 "},
    };
    for (const Case& c : cases) {
        std::string text = "old";
        QString shown;
        WhenModal<qt::QtDialogWindow>([&](qt::QtDialogWindow* window) {
            QLineEdit* edit = EditOf(window, 101);
            if (edit == nullptr)
                return window->EndDialog(IdCancel);
            shown = Paste(edit, c.Pasted);  // over the selected old text
            QTest::keyClick(edit, Qt::Key_Return);
        });
        EXPECT_EQ(RunPrompt(TestHost(), "PURCHASE ORDER", "Enter Purchase Order:", text, 11), 1);
        EXPECT_EQ(text, c.Expected) << c.Pasted.toStdString();
        EXPECT_EQ(shown.toLatin1().toStdString(), c.Expected);
    }
}

TEST(EditPaste, TheNewAccountDialogStoresOneLinePerFieldAndTheStartOfALongPaste) {
    TempShop shop;
    TempShop::WriteFile("win_f1.pas", "");
    QString address;
    WhenModal<qt::QtDialogWindow>([&](qt::QtDialogWindow* window) {
        QLineEdit* account = EditOf(window, 101);
        QLineEdit* company = EditOf(window, 102);
        QLineEdit* addressEdit = EditOf(window, 104);
        if (account == nullptr || company == nullptr || addressEdit == nullptr)
            return window->EndDialog(IdCancel);
        Paste(account, QStringLiteral("A200\r\nB300"));
        Paste(company, QStringLiteral("NEW COMPANY NAME\r\nA200\r\n"));
        address = Paste(addressEdit, LongText);
        FailOnAMessageBox(window);
        QTest::keyClick(addressEdit, Qt::Key_Return);
    });
    RunNewCustomer(TestHost());
    ExpectStartOfLongText(address, "address");
    EXPECT_EQ(TempShop::ReadFile("win_f1.pas"),
              CrLf({"A200", "NEW COMPANY NAME", "", address.toStdString(), ""}));
}

TEST(EditPaste, TheProductDialogStoresOneLinePerFieldAndTheStartOfALongPaste) {
    TempShop shop;
    TempShop::WriteFile("win_f3.pas", CrLf({"N7", "Nails", "3.10", "NO"}));
    QString code;
    WhenModal<qt::QtDialogWindow>([&](qt::QtDialogWindow* window) {
        QLineEdit* codeEdit = EditOf(window, 301);
        QLineEdit* description = EditOf(window, 302);
        QLineEdit* price = EditOf(window, 303);
        if (codeEdit == nullptr || description == nullptr || price == nullptr)
            return window->EndDialog(IdCancel);
        code = Paste(codeEdit, LongText);
        Paste(description, QStringLiteral("Claw hammer\nsteel, 16 oz"));
        Paste(price, QStringLiteral("12.50\r\n"));
        FailOnAMessageBox(window);
        QTest::keyClick(price, Qt::Key_Return);
    });
    RunNewCode(TestHost());
    ExpectStartOfLongText(code, "code");
    EXPECT_EQ(TempShop::ReadFile("win_f3.pas"),
              CrLf({"N7", "Nails", "3.10", "NO", code.left(10).toStdString(), "Claw hammer",
                    "12.50", "NO"}));
}

// A paste in the middle of a text replaces the selection and keeps what stands after it.
TEST(EditPaste, APasteInTheMiddleKeepsTheTextAroundIt) {
    std::string text = "AB-CD";
    WhenModal<qt::QtDialogWindow>([&](qt::QtDialogWindow* window) {
        QLineEdit* edit = EditOf(window, 101);
        if (edit == nullptr)
            return window->EndDialog(IdCancel);
        edit->setSelection(2, 1);  // the hyphen
        Paste(edit, QStringLiteral("xy\nz"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_EQ(RunPrompt(TestHost(), "CODE  NUMBER", "Enter Product Code Number:", text, 11), 1);
    EXPECT_EQ(text, "ABxyCD");
}

// A text the program hands to an edit is one line too: the part before its first line end.
TEST(EditPaste, AnInitialTextWithALineEndOpensAsItsFirstLine) {
    std::string text = "Claw hammer\nsteel";
    QString shown;
    WhenModal<qt::QtDialogWindow>([&](qt::QtDialogWindow* window) {
        QLineEdit* edit = EditOf(window, 101);
        if (edit == nullptr)
            return window->EndDialog(IdCancel);
        shown = edit->text();
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_EQ(RunPrompt(TestHost(), "DESCRIPTION", "Enter Product Description:", text, 51), 1);
    EXPECT_EQ(shown, QStringLiteral("Claw hammer"));
    EXPECT_EQ(text, "Claw hammer");
}

}  // namespace
}  // namespace tw
