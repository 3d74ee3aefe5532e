// A PDF file drawn as a printer is: the reprint's copy, or the kept copy of a posted invoice
// (PDF/A-1b, in colour, on the paper of the print it follows, created only where no file of
// its name is). The document goes through QtPdfFile, so every failed write is seen. Not
// responsible for what is drawn nor for choosing the file's name.
#pragma once

#include <QPageLayout>
#include <QString>
#include <memory>
#include <optional>

#include "platform/Host.h"
#include "platform/Printer.h"
#include "platform/qt/QtPdfPages.h"

namespace tw::qt {

class QtPdfFilePrinter : public Printer {
public:
    QtPdfFilePrinter(const QString& path, PdfFileKind kind, const QPageLayout& layout,
                     const QString& title);
    ~QtPdfFilePrinter() override;

    int Copies() const override { return 1; }
    int PrintableHeight() const override;
    std::optional<Failure> StartDocument() override;
    void StartPage() override;
    Surface& PageSurface() override;
    void EndPage() override {}
    std::optional<Failure> EndDocument() override;
    bool Paused() const override { return false; }  // a file is never held
    std::string ScratchFile() const override;

private:
    void Finish();

    QString path_;
    QString written_;  // what QtPdfFile writes: the path, or for a kept copy a name beside it
    PdfFileKind kind_;
    QPageLayout layout_;
    QString title_;  // the document's name, its Title
    QtPdfPages pages_;
};

// The paper of a PDF file when no print came before it: the system's paper, as Print to File
// takes it (SystemPaperSize), with the default printer's margins.
QPageLayout DefaultPdfPageLayout();

std::unique_ptr<Printer> MakeQtPdfFilePrinter(const QString& path, PdfFileKind kind,
                                              const QPageLayout& layout, const QString& title);

}  // namespace tw::qt
