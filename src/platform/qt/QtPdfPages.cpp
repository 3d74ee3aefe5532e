/*
 * Keeps one PDF document together with the surface that draws on it, counts its pages and
 * remembers the first failure. Outside a document, PageSurface still gives callers something to
 * draw on.
 */
#include "platform/qt/QtPdfPages.h"

#include "platform/qt/QtLatin1.h"

namespace tw::qt {

QtPdfPages::~QtPdfPages() {
    // The surface draws through the document's painter, so it has to go first.
    surface_.reset();
    document_.reset();
}

std::optional<Failure> QtPdfPages::Begin(const QString& target, const QPageLayout& layout,
                                         int resolution, const PdfDocumentOptions& options) {
    surface_.reset();
    pages_ = 0;
    document_.emplace();
    if (std::optional<Failure> failed = document_->Begin(target, layout, resolution, options)) {
        document_.reset();
        Keep(*failed);
        return failed;
    }
    surface_.emplace(document_->Painter(), resolution, resolution, QPoint(0, 0));
    return std::nullopt;
}

void QtPdfPages::StartPage() {
    if (!document_)
        return;
    // The document's first page began with the document.
    if (pages_ > 0)
        document_->NewPage();
    ++pages_;
}

Surface& QtPdfPages::PageSurface(int idleResolution) {
    // Begin drops this idle surface, so later drawing reaches the document.
    if (!surface_)
        surface_.emplace(idle_, idleResolution, idleResolution, QPoint(0, 0));
    return *surface_;
}

bool QtPdfPages::Finish() {
    surface_.reset();
    if (!document_)
        return false;
    std::optional<Failure> failed = document_->Finish();
    document_.reset();
    if (failed)
        Keep(std::move(*failed));
    // Moving the failure out leaves the optional engaged, so this still answers false after a
    // failure.
    return !failed;
}

void QtPdfPages::Fail(const QString& text) {
    Keep(Failure{ToLatin1(text)});
}

void QtPdfPages::Keep(Failure failure) {
    // Later failures are dropped, so the first cause is the one reported.
    if (!failure_)
        failure_ = std::move(failure);
}

}  // namespace tw::qt
