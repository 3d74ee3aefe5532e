// The system's print dialog as the program opens it: on the printer, paper, orientation and
// colour mode chosen in it last during this run (the copy count starts at one again), Print to
// File on the system's paper until a paper is chosen, and the file proposed in the working
// folder under the document's name ("Invoice 41.pdf"). Not responsible for the printing.
#pragma once

#include <QPageLayout>
#include <QPrinter>
#include <QString>
#include <memory>
#include <optional>

class QWidget;

namespace tw::qt {

class QtPrintSetup {
public:
    // The printer as the dialog left it, or nothing when it was cancelled.
    std::unique_ptr<QPrinter> Run(QWidget* owner, const QString& documentName);

private:
    struct Choice {
        bool ToFile = false;
        QString PrinterName;
        QPageLayout Layout;
        QPrinter::ColorMode ColorMode = QPrinter::Color;
    };
    std::optional<Choice> last_;
};

}  // namespace tw::qt
