#include "platform/qt/QtPrintSetup.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPrintDialog>

#include "platform/qt/QtSystemPaper.h"

namespace tw::qt {

namespace {

// Qt's dialog adds its "Print to File (PDF)" entry, last in the printer list, only as it is
// shown, and proposes a file under the home folder; once shown, this one puts the list and the
// file where the program wants them. The list and the file field are found by the names Qt's
// dialog gives them; without them, the dialog stays as Qt made it.
class ProgramPrintDialog : public QPrintDialog {
public:
    ProgramPrintDialog(QPrinter* printer, QWidget* owner, QString file, bool toFile,
                       bool paperChosen)
        : QPrintDialog(printer, owner),
          file_(std::move(file)),
          toFile_(toFile),
          paperChosen_(paperChosen) {}

    void setVisible(bool visible) override {
        QPrintDialog::setVisible(visible);
        if (!visible || shown_)
            return;
        shown_ = true;
        if (auto* name = findChild<QLineEdit*>(QStringLiteral("filename")))
            name->setText(file_);
        auto* printers = findChild<QComboBox*>(QStringLiteral("printers"));
        if (printers == nullptr)
            return;
        if (toFile_)
            printers->setCurrentIndex(printers->count() - 1);
        // A file starts on the system's paper; the paper of a queue is the queue's own.
        connect(printers, &QComboBox::currentIndexChanged, this, [this, printers](int index) {
            if (!paperChosen_ && index == printers->count() - 1)
                this->printer()->setPageSize(SystemPaperSize());
        });
    }

private:
    QString file_;
    bool toFile_;
    bool paperChosen_;
    bool shown_ = false;
};

}  // namespace

std::unique_ptr<QPrinter> QtPrintSetup::Run(QWidget* owner, const QString& documentName) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(documentName);
    if (last_) {
        if (last_->ToFile)
            printer->setOutputFormat(QPrinter::PdfFormat);
        else
            printer->setPrinterName(last_->PrinterName);
        printer->setPageLayout(last_->Layout);
        printer->setColorMode(last_->ColorMode);
    } else if (printer->outputFormat() == QPrinter::PdfFormat) {
        printer->setPageSize(SystemPaperSize());
    }

    QString fileName = documentName + QStringLiteral(".pdf");
    fileName.replace(QLatin1Char('/'), QLatin1Char('-'));  // one name in the working folder
    const QString file = QDir::current().absoluteFilePath(fileName);
    ProgramPrintDialog dialog(printer.get(), owner, file, last_ && last_->ToFile,
                              last_.has_value());
    dialog.setAccessibleName(QStringLiteral("Print"));
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;

    Choice chosen;
    chosen.ToFile = printer->outputFormat() == QPrinter::PdfFormat;
    chosen.PrinterName = printer->printerName();
    chosen.Layout = printer->pageLayout();
    chosen.ColorMode = printer->colorMode();
    last_ = chosen;
    return printer;
}

}  // namespace tw::qt
