#include "platform/qt/QtPrintSetup.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QRadioButton>
#include <QSet>

#include "platform/qt/QtSystemPaper.h"

namespace tw::qt {

namespace {

// What the dialog is to open on, from the print before.
struct Remembered {
    bool ToFile = false;
    QPageLayout Layout;
    QPrinter::ColorMode ColorMode = QPrinter::Color;
};

void Check(QObject* parent, const char* name, bool on) {
    if (auto* button = parent->findChild<QRadioButton*>(QLatin1String(name)); button && on)
        button->setChecked(true);
}

// Qt's dialog adds its "Print to File (PDF)" entry, last in the printer list, only as it is
// shown, proposes a file under the home folder, and fills the paper of a CUPS queue's
// properties from the queue's own defaults whenever they are made; once shown, this one puts
// the list, the file, the colour mode and the paper where the program wants them. The widgets
// are found by the names Qt's dialog gives them; without them, the dialog stays as Qt made it.
class ProgramPrintDialog : public QPrintDialog {
public:
    ProgramPrintDialog(QPrinter* printer, QWidget* owner, QString file,
                       std::optional<Remembered> last)
        : QPrintDialog(printer, owner), file_(std::move(file)), last_(std::move(last)) {}

    // Whether the user confirmed the printer's properties, where the paper is chosen, for the
    // printer that was chosen in the end (changing the printer throws its properties away).
    bool PropertiesConfirmed() const { return !confirmed_.isNull(); }

    void setVisible(bool visible) override {
        QPrintDialog::setVisible(visible);
        if (!visible || shown_)
            return;
        shown_ = true;
        qApp->installEventFilter(this);
        CheckTheFileFirst();
        if (auto* name = findChild<QLineEdit*>(QStringLiteral("filename")))
            name->setText(file_);
        auto* printers = findChild<QComboBox*>(QStringLiteral("printers"));
        if (printers != nullptr && last_ && last_->ToFile)
            printers->setCurrentIndex(printers->count() - 1);
        if (last_) {
            Check(this, "color", last_->ColorMode == QPrinter::Color);
            Check(this, "grayscale", last_->ColorMode == QPrinter::GrayScale);
        }
        if (printers == nullptr)
            return;
        // A file starts on the system's paper; the paper of a queue is the queue's own.
        connect(printers, &QComboBox::currentIndexChanged, this, [this, printers](int index) {
            if (!last_ && index == printers->count() - 1)
                this->printer()->setPageSize(SystemPaperSize());
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->parent() == this &&
            watched->inherits("QPrintPropertiesDialog") && !seen_.contains(watched)) {
            seen_.insert(watched);
            if (auto* properties = qobject_cast<QDialog*>(watched))
                connect(properties, &QDialog::accepted, this,
                        [this, properties] { confirmed_ = properties; });
            if (last_)
                ShowLastPaper(watched);
        }
        return QPrintDialog::eventFilter(watched, event);
    }

private:
    // Qt's check of the output file opens it for writing, which waits for ever on a pipe
    // without a reader; a name that is no regular file is left to the printer to refuse.
    void CheckTheFileFirst() {
        auto* buttons = findChild<QDialogButtonBox*>();
        auto* name = findChild<QLineEdit*>(QStringLiteral("filename"));
        if (buttons == nullptr || name == nullptr ||
            !QObject::disconnect(buttons, SIGNAL(accepted()), this, SLOT(_q_checkFields())))
            return;
        connect(buttons, &QDialogButtonBox::accepted, this, [this, name] {
            const QFileInfo file(name->text());
            if (name->isEnabled() && file.exists() && !file.isFile() && !file.isDir())
                accept();
            else
                QMetaObject::invokeMethod(this, "_q_checkFields");
        });
    }

    void ShowLastPaper(QObject* properties) {
        if (auto* sizes = properties->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"))) {
            const int index = sizes->findText(last_->Layout.pageSize().name());
            if (index >= 0)
                sizes->setCurrentIndex(index);
        }
        const QPageLayout::Orientation orientation = last_->Layout.orientation();
        Check(properties, "portrait", orientation == QPageLayout::Portrait);
        Check(properties, "landscape", orientation == QPageLayout::Landscape);
    }

    QString file_;
    std::optional<Remembered> last_;
    bool shown_ = false;
    QPointer<QDialog> confirmed_;
    QSet<QObject*> seen_;
};

}  // namespace

std::unique_ptr<QPrinter> QtPrintSetup::Run(QWidget* owner, const QString& documentName) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(documentName);
    std::optional<Remembered> remembered;
    if (last_) {
        if (last_->ToFile)
            printer->setOutputFormat(QPrinter::PdfFormat);
        else
            printer->setPrinterName(last_->PrinterName);
        printer->setPageLayout(last_->Layout);
        printer->setColorMode(last_->ColorMode);
        remembered = Remembered{last_->ToFile, last_->Layout, last_->ColorMode};
    } else if (printer->outputFormat() == QPrinter::PdfFormat) {
        printer->setPageSize(SystemPaperSize());
    }

    QString fileName = documentName + QStringLiteral(".pdf");
    fileName.replace(QLatin1Char('/'), QLatin1Char('-'));  // one name in the working folder
    const QString file = QDir::current().absoluteFilePath(fileName);
    ProgramPrintDialog dialog(printer.get(), owner, file, remembered);
    dialog.setAccessibleName(QStringLiteral("Print"));
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    // Unless confirmed, the properties took a queue's own paper as they were made (or went back
    // to it): the paper of the print before still holds.
    if (remembered && !dialog.PropertiesConfirmed())
        printer->setPageLayout(remembered->Layout);

    Choice chosen;
    chosen.ToFile = printer->outputFormat() == QPrinter::PdfFormat;
    chosen.PrinterName = printer->printerName();
    chosen.Layout = printer->pageLayout();
    chosen.ColorMode = printer->colorMode();
    last_ = chosen;
    return printer;
}

}  // namespace tw::qt
