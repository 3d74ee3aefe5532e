/*
 * Holds one document at a time, with a surface that draws through its painter. Begin creates both;
 * Finish drops the surface first, then completes the document and discards it, keeping only the
 * error text.
 */
#include "platform/qt/QtPdfPages.h"

namespace tw::qt {

QtPdfPages::~QtPdfPages() {
    surface_.reset();
    document_.reset();
}

bool QtPdfPages::Begin(const QString& target, const QPageLayout& layout, int resolution,
                       const PdfDocumentOptions& options) {
    // An earlier surface may draw through the painter of the document that emplace destroys, so it
    // goes first.
    surface_.reset();
    pages_ = 0;
    document_.emplace();
    if (!document_->Begin(target, layout, resolution, options)) {
        error_ = document_->ErrorText();
        document_.reset();
        return false;
    }
    surface_.emplace(document_->Painter(), resolution, resolution, QPoint(0, 0));
    return true;
}

void QtPdfPages::StartPage() {
    if (!document_)
        return;
    // The document's first page began with the document.
    if (pages_ > 0)
        document_->NewPage();
    // Three calls make three pages but only two NewPage calls.
    ++pages_;
}

Surface& QtPdfPages::PageSurface(int idleResolution) {
    if (!surface_)
        surface_.emplace(idle_, idleResolution, idleResolution, QPoint(0, 0));
    return *surface_;
}

QtPdfPages::Ended QtPdfPages::Finish() {
    surface_.reset();
    if (!document_)
        return Ended::NothingBegun;
    const bool written = document_->Finish();
    error_ = document_->ErrorText();
    document_.reset();
    return written ? Ended::Written : Ended::Failed;
}

}  // namespace tw::qt
