#include "platform/qt/QtPrinter.h"

#include <QFileInfo>
#include <cmath>

namespace tw::qt {

QtPrinter::QtPrinter(std::unique_ptr<QPrinter> printer, int copies)
    : printer_(std::move(printer)), copies_(copies), firstOutputFile_(printer_->outputFileName()) {
    printer_->setCopyCount(1);
}

QtPrinter::~QtPrinter() {
    surface_.reset();
    if (painter_.isActive())
        painter_.end();
}

int QtPrinter::PrintableHeight() const {
    const QRectF area = printer_->pageRect(QPrinter::DevicePixel);
    const int dpi = printer_->resolution();
    if (dpi <= 0)
        return 0;
    return static_cast<int>(std::floor(area.height() * 100.0 / dpi));
}

// The first document goes where the dialog said; each further one to "name-2.pdf",
// "name-3.pdf", ..., skipping names that exist, so no copy overwrites another file.
QString QtPrinter::NextOutputFile() {
    const QFileInfo first(firstOutputFile_);
    const QString suffix = first.suffix();
    const QString stem = suffix.isEmpty()
                             ? firstOutputFile_
                             : firstOutputFile_.left(firstOutputFile_.size() - suffix.size() - 1);
    for (;; ++nextSuffix_) {
        QString candidate = stem + QLatin1Char('-') + QString::number(nextSuffix_);
        if (!suffix.isEmpty())
            candidate += QLatin1Char('.') + suffix;
        if (!QFileInfo::exists(candidate)) {
            ++nextSuffix_;
            return candidate;
        }
    }
}

void QtPrinter::StartDocument() {
    if (painter_.isActive())
        EndDocument();
    if (documents_ > 0 && !firstOutputFile_.isEmpty())
        printer_->setOutputFileName(NextOutputFile());
    ++documents_;
    pagesInDocument_ = 0;
    surface_.reset();
    // A printer that cannot start leaves the painter inactive; drawing on it then does nothing.
    painter_.begin(printer_.get());
    surface_.emplace(painter_, printer_->resolution(), printer_->resolution(), QPoint(0, 0));
}

void QtPrinter::StartPage() {
    if (!painter_.isActive())
        return;
    // The document's first page began with the document.
    if (pagesInDocument_ > 0)
        printer_->newPage();
    ++pagesInDocument_;
}

Surface& QtPrinter::PageSurface() {
    if (!surface_)
        surface_.emplace(painter_, printer_->resolution(), printer_->resolution(), QPoint(0, 0));
    return *surface_;
}

void QtPrinter::EndPage() {}

void QtPrinter::EndDocument() {
    if (painter_.isActive())
        painter_.end();
}

std::unique_ptr<Printer> MakeQtPrinter(std::unique_ptr<QPrinter> printer, int copies) {
    return std::make_unique<QtPrinter>(std::move(printer), copies);
}

}  // namespace tw::qt
