// A printer chosen in the print dialog, over the QPrinter that holds the dialog's choices: the
// copy count it gave, and documents with pages in them, named and coloured as the QPrinter says
// (its document name, its colour mode). Each document is written as a PDF by
// QtPdfFile, so a failed write is seen: printing to a file puts it there (each further
// document in a file of its own), and a CUPS printer gets it as a job submitted through
// libcups, whose answer tells whether the queue took it. Not responsible for what is drawn.
#pragma once

#include <QPainter>
#include <QPrinter>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <optional>

#include "platform/Printer.h"
#include "platform/qt/QtPdfPages.h"

namespace tw::qt {

class QtPrinter : public Printer {
public:
    // Takes the printer as the dialog left it; `copies` is what the dialog answered. The
    // printer's own copy count is set to one, so the program's copies are what print.
    QtPrinter(std::unique_ptr<QPrinter> printer, int copies);
    ~QtPrinter() override;

    int Copies() const override { return copies_; }
    int PrintableHeight() const override;
    std::optional<Failure> StartDocument() override;
    void StartPage() override;
    Surface& PageSurface() override;
    void EndPage() override;
    std::optional<Failure> EndDocument() override;
    bool Paused() const override;

    QPrinter& Device() { return *printer_; }

private:
    QString NextOutputFile();
    // Ends the document begun, if any: written, and submitted to a queue.
    void Finish();
    // Submits the finished document to the CUPS queue; false when the queue refused it.
    bool Submit(const QString& file);

    std::unique_ptr<QPrinter> printer_;
    int copies_;
    QString firstOutputFile_;
    // The CUPS destination and the options the dialog chose for it; empty for a file.
    QString queue_;
    QStringList queueOptions_;
    std::optional<QTemporaryDir> spool_;  // where a queue's documents are written first
    QString documentFile_;
    QtPdfPages pages_;
    int documents_ = 0;
    int nextSuffix_ = 2;
};

}  // namespace tw::qt
