// Print Setup and printing shown as the system's print dialog: Cancel gives no printer, and a
// second print opens on the choices of the first and proposes its own document's file.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "platform/qt/QtPrinter.h"
#include "support/PaperSetting.h"
#include "support/QtTestApp.h"

namespace tw {
namespace {

using test::PaperSetting;

TEST(QtPrinter, PrintSetupIsTheSystemsPrintDialogAndCancelGivesNoPrinter) {
    QtHost& host = test::TestHost();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    qputenv("HOME", home.path().toLocal8Bit());  // where "Print to File" would write

    test::WhenModal<QPrintDialog>([](QPrintDialog* dialog) { dialog->reject(); });
    EXPECT_EQ(host.PrintSetup(Owner::None(), "Invoice 7"), nullptr);

    QPrinter* chosen = nullptr;
    test::WhenModal<QPrintDialog>([&chosen](QPrintDialog* dialog) {
        chosen = dialog->printer();
        auto* copies = dialog->findChild<QSpinBox*>(QStringLiteral("copies"));
        if (copies == nullptr) {
            ADD_FAILURE() << "the dialog shows no copy count";
            dialog->reject();
            return;
        }
        copies->setValue(2);
        dialog->accept();
    });
    const std::unique_ptr<Printer> printer = host.PrintSetup(Owner::None(), "Invoice 7");
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(printer->Copies(), 2);
    EXPECT_EQ(chosen->copyCount(), 1);
    EXPECT_GT(printer->PrintableHeight(), 0);
}

// Printing twice in one run: the second dialog opens on the paper, orientation and colour
// mode of the first, with one copy again; each proposes its own document's file in the working
// folder, and Print to File starts on the system's paper.
TEST(QtPrinter, ThePrintDialogOpensOnTheLastChoicesAndProposesTheDocumentsFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    qputenv("CUPS_SERVER", QFile::encodeName(dir.filePath("no-scheduler")));  // no printers
    const PaperSetting paper("legal", nullptr);
    QtHost& host = test::TestHost();
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));

    struct Seen {
        QString File;
        QPageSize::PageSizeId Paper = QPageSize::Custom;
        QPageLayout::Orientation Orientation = QPageLayout::Portrait;
        bool Grey = false;
        int Copies = 0;
    };
    const auto look = [](QPrintDialog* dialog) {
        Seen seen;
        if (auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename")))
            seen.File = file->text();
        seen.Paper = dialog->printer()->pageLayout().pageSize().id();
        seen.Orientation = dialog->printer()->pageLayout().orientation();
        if (auto* grey = dialog->findChild<QRadioButton*>(QStringLiteral("grayscale")))
            seen.Grey = grey->isChecked();
        if (auto* copies = dialog->findChild<QSpinBox*>(QStringLiteral("copies")))
            seen.Copies = copies->value();
        return seen;
    };

    Seen first;
    test::WhenModal<QPrintDialog>([&](QPrintDialog* dialog) {
        first = look(dialog);
        dialog->printer()->setPageSize(QPageSize(QPageSize::A5));
        dialog->printer()->setPageOrientation(QPageLayout::Landscape);
        if (auto* grey = dialog->findChild<QRadioButton*>(QStringLiteral("grayscale")))
            grey->setChecked(true);
        if (auto* copies = dialog->findChild<QSpinBox*>(QStringLiteral("copies")))
            copies->setValue(2);
        dialog->accept();
    });
    const std::unique_ptr<Printer> printer = host.PrintSetup(Owner::None(), "Invoice 7");
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(printer->Copies(), 2);
    EXPECT_EQ(first.File, dir.filePath("Invoice 7.pdf"));
    EXPECT_EQ(first.Paper, QPageSize::Legal) << "Print to File starts on the system's paper";
    EXPECT_EQ(first.Copies, 1);

    Seen second;
    test::WhenModal<QPrintDialog>([&](QPrintDialog* dialog) {
        second = look(dialog);
        dialog->reject();
    });
    EXPECT_EQ(host.PrintSetup(Owner::None(), "Invoice report"), nullptr);
    EXPECT_EQ(second.File, dir.filePath("Invoice report.pdf"));
    EXPECT_EQ(second.Paper, QPageSize::A5);
    EXPECT_EQ(second.Orientation, QPageLayout::Landscape);
    EXPECT_TRUE(second.Grey);
    EXPECT_EQ(second.Copies, 1) << "the copy count starts at one again";
    QDir::setCurrent(before);
}

}  // namespace
}  // namespace tw
