// A printer chosen in the print dialog, over QPrinter: the copy count the dialog gave, and
// documents as QPainter sessions with pages in them. Printing to a file puts each further
// document in a file of its own. Not responsible for what is drawn.
#pragma once

#include <QPainter>
#include <QPrinter>
#include <QString>
#include <memory>
#include <optional>

#include "platform/Printer.h"
#include "platform/qt/QtSurface.h"

namespace tw::qt {

class QtPrinter : public Printer {
public:
    // Takes the printer as the dialog left it; `copies` is what the dialog answered. The
    // printer's own copy count is set to one, so the program's copies are what print.
    QtPrinter(std::unique_ptr<QPrinter> printer, int copies);
    ~QtPrinter() override;

    int Copies() const override { return copies_; }
    int PrintableHeight() const override;
    void StartDocument() override;
    void StartPage() override;
    Surface& PageSurface() override;
    void EndPage() override;
    void EndDocument() override;

    QPrinter& Device() { return *printer_; }

private:
    QString NextOutputFile();

    std::unique_ptr<QPrinter> printer_;
    int copies_;
    QPainter painter_;
    std::optional<QtSurface> surface_;
    QString firstOutputFile_;
    int documents_ = 0;
    int nextSuffix_ = 2;
    int pagesInDocument_ = 0;
};

// A printer without the dialog, for tests and tools: as if the dialog had answered `copies`.
std::unique_ptr<Printer> MakeQtPrinter(std::unique_ptr<QPrinter> printer, int copies);

}  // namespace tw::qt
