// Pasting into the single-line edits of the real dialogs: the clipboard's text goes in with
// Ctrl+V, as a user pastes it, and what reaches the field and the file is one line, cut at
// the first line end (and, outside the new-account dialog, at the first other control
// character, a tab taken as a blank), and as much of a long text as the edit has room for.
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

#include "datafiles/ProductFile.h"
#include "dialogs/NewCode.h"
#include "dialogs/NewCustomer.h"
#include "entry/PromptDialog.h"
#include "platform/qt/QtDialogWindow.h"
#include "support/QtTestApp.h"
#include "support/TempShop.h"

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
// cancelled, so that nothing waits for a user. The watch ends with the dialog.
void FailOnAMessageBox(qt::QtDialogWindow* window) {
    auto* timer = new QTimer();
    auto ticks = std::make_shared<int>(0);
    QPointer<qt::QtDialogWindow> dialog(window);
    QObject::connect(timer, &QTimer::timeout, [timer, ticks, dialog] {
        if (!dialog) {
            // gone: what comes later is another test's
        } else if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ADD_FAILURE() << "unexpected message box: " << box->text().toStdString();
            QTest::keyClick(box, Qt::Key_Return);
            dialog->EndDialog(IdCancel);
        } else if (++*ticks < 100) {
            return;  // watched for 2 s at most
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

// Pastes `pasted` over the old text of the purchase-order prompt and presses Enter: the edit
// shows, and the prompt gives, `expected`.
void ExpectThePromptTakes(const QString& pasted, const std::string& expected) {
    std::string text = "old";
    QString shown;
    WhenModal<qt::QtDialogWindow>([&](qt::QtDialogWindow* window) {
        QLineEdit* edit = EditOf(window, 101);
        if (edit == nullptr)
            return window->EndDialog(IdCancel);
        shown = Paste(edit, pasted);  // over the selected old text
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_EQ(RunPrompt(TestHost(), "PURCHASE ORDER", "Enter Purchase Order:", text, 11), 1);
    EXPECT_EQ(text, expected) << pasted.toStdString();
    EXPECT_EQ(shown.toLatin1().toStdString(), expected) << pasted.toStdString();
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
    for (const Case& c : cases) ExpectThePromptTakes(c.Pasted, c.Expected);
}

// A control character ends what is taken, as a line end does, so none reaches a file, where
// a reader would stop at it; a tab (a row copied from a spreadsheet) becomes a blank.
TEST(EditPaste, ThePromptEndsAPasteAtAControlCharacterAndTakesATabAsABlank) {
    struct Case {
        QString Pasted;
        std::string Expected;
    };
    const QString nul(QChar(0));
    const std::vector<Case> cases = {
        {QStringLiteral("PO\x1a"
                        "1"),
         "PO"},                                   // Ctrl-Z, the end of a text file
        {QStringLiteral("PO 7\x1b[1m"), "PO 7"},  // Escape
        {QStringLiteral("AB\x7f"
                        "CD"),
         "AB"},  // DEL
        {QStringLiteral("A") + nul + QStringLiteral("B"), "A"},
        {QStringLiteral("x\x0cy"), "x"},  // form feed
        {QStringLiteral("\x1f"
                        "abc"),
         ""},
        {QStringLiteral("PO\t77"), "PO 77"},
        {QStringLiteral("\t\t7\t"), "  7 "},
        {QStringLiteral("Q\t1\x1a"
                        "2"),
         "Q 1"},
    };
    for (const Case& c : cases) ExpectThePromptTakes(c.Pasted, c.Expected);
}

// "Widget" Ctrl-Z " deluxe" as a description: the record is stored whole without the Ctrl-Z,
// so the next reader of the product file finds every product after it.
TEST(EditPaste, TheProductDialogStoresNoControlCharacter) {
    TempShop shop;
    TempShop::WriteFile("win_f3.pas", CrLf({"N7", "Nails", "3.10", "NO"}));
    const std::vector<std::pair<QString, QString>> entries = {
        {QStringLiteral("W1"), QStringLiteral("Widget\x1a deluxe")},
        {QStringLiteral("S2"), QStringLiteral("Spanner\tset\x7f")},
    };
    for (const auto& [code, description] : entries) {
        WhenModal<qt::QtDialogWindow>([&](qt::QtDialogWindow* window) {
            QLineEdit* codeEdit = EditOf(window, 301);
            QLineEdit* descriptionEdit = EditOf(window, 302);
            QLineEdit* price = EditOf(window, 303);
            if (codeEdit == nullptr || descriptionEdit == nullptr || price == nullptr)
                return window->EndDialog(IdCancel);
            Paste(codeEdit, code);
            Paste(descriptionEdit, description);
            Paste(price, QStringLiteral("4.25\x1a"));
            FailOnAMessageBox(window);
            QTest::keyClick(price, Qt::Key_Return);
        });
        RunNewCode(TestHost());
    }
    EXPECT_EQ(TempShop::ReadFile("win_f3.pas"),
              CrLf({"N7", "Nails", "3.10", "NO", "W1", "Widget", "4.25", "NO", "S2", "Spanner set",
                    "4.25", "NO"}));
    const ProductLookup found = FindProduct(TestHost(), "S2");
    EXPECT_TRUE(found.Found);
    EXPECT_EQ(found.Record.Description, "Spanner set");
}

// The new-account dialog checks its characters itself: a pasted control character or tab
// reaches the edit and is refused on OK, and nothing is stored.
TEST(EditPaste, TheNewAccountDialogRefusesAPastedControlCharacterOnOk) {
    TempShop shop;
    TempShop::WriteFile("win_f1.pas", "");
    for (const QString& pasted : {QStringLiteral("A\x1a"
                                                 "1"),
                                  QStringLiteral("A\t1")}) {
        QString taken;
        QString warning;
        WhenModal<qt::QtDialogWindow>([&](qt::QtDialogWindow* window) {
            QLineEdit* account = EditOf(window, 101);
            if (account == nullptr)
                return window->EndDialog(IdCancel);
            taken = Paste(account, pasted);
            WhenModal<QMessageBox>([&, window](QMessageBox* box) {
                warning = box->windowTitle() + QStringLiteral(": ") + box->text();
                QTest::keyClick(box, Qt::Key_Return);
                QTimer::singleShot(0, window, [window] { window->EndDialog(IdCancel); });
            });
            QTest::keyClick(account, Qt::Key_Return);
        });
        RunNewCustomer(TestHost());
        EXPECT_EQ(taken, pasted);
        EXPECT_EQ(warning, QStringLiteral("Data error: Invalid character")) << pasted.toStdString();
    }
    EXPECT_EQ(TempShop::ReadFile("win_f1.pas"), "");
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

// An edit without scrolling takes of a long paste exactly as much as typing fills it with.
TEST(EditPaste, ALongPasteFillsTheProductDialogsEditsAsFarAsTypingDoes) {
    TempShop shop;
    TempShop::WriteFile("win_f3.pas", "");
    std::vector<std::pair<QString, QString>> typedAndPasted;
    WhenModal<qt::QtDialogWindow>([&](qt::QtDialogWindow* window) {
        for (int id : {301, 302, 303}) {
            QLineEdit* edit = EditOf(window, id);
            if (edit == nullptr)
                return window->EndDialog(IdCancel);
            QTest::keyClicks(edit, LongText);
            const QString typed = edit->text();
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
            typedAndPasted.emplace_back(typed, Paste(edit, LongText));
        }
        window->EndDialog(IdCancel);
    });
    RunNewCode(TestHost());
    ASSERT_EQ(typedAndPasted.size(), 3u);
    for (const auto& [typed, pasted] : typedAndPasted) {
        ExpectStartOfLongText(typed, "typed");
        EXPECT_EQ(pasted, typed);
    }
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

// A text the program hands to an edit is one line too: the part before its first line end or
// other control character, with tabs as blanks.
TEST(EditPaste, AnInitialTextOpensAsWhatTheEditTakes) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Claw hammer\nsteel", "Claw hammer"},
        {"Gate\x1alatch", "Gate"},
        {"Gate\tlatch", "Gate latch"},
    };
    for (const auto& [offered, expected] : cases) {
        std::string text = offered;
        QString shown;
        WhenModal<qt::QtDialogWindow>([&](qt::QtDialogWindow* window) {
            QLineEdit* edit = EditOf(window, 101);
            if (edit == nullptr)
                return window->EndDialog(IdCancel);
            shown = edit->text();
            QTest::keyClick(edit, Qt::Key_Return);
        });
        EXPECT_EQ(RunPrompt(TestHost(), "DESCRIPTION", "Enter Product Description:", text, 51), 1);
        EXPECT_EQ(shown.toStdString(), expected);
        EXPECT_EQ(text, expected);
    }
}

}  // namespace
}  // namespace tw
