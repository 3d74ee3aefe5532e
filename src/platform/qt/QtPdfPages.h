// The pages of one PDF document as a printer hands them out: the document begun with its first
// page, each further page started on request, and a surface that draws on the document, or on
// nothing once it could not be started; and the printer's first failure, kept for good. Not
// responsible for where the finished file goes.
#pragma once

#include <QPageLayout>
#include <QPainter>
#include <QString>
#include <optional>

#include "platform/qt/QtPdfFile.h"
#include "platform/qt/QtSurface.h"

namespace tw::qt {

class QtPdfPages {
public:
    QtPdfPages() = default;
    ~QtPdfPages();  // the surface goes before the document it draws on
    QtPdfPages(const QtPdfPages&) = delete;
    QtPdfPages& operator=(const QtPdfPages&) = delete;

    // Begins the document that becomes `target`; why not, when it cannot (then kept as the
    // failure).
    [[nodiscard]] std::optional<Failure> Begin(const QString& target, const QPageLayout& layout,
                                               int resolution, const PdfDocumentOptions& options);
    bool Started() const { return document_.has_value(); }

    void StartPage();
    // The surface of the document begun, or one that draws to no effect at `idleResolution`.
    Surface& PageSurface(int idleResolution);

    // Ends the document begun: true when one was begun and is written whole; why it was not is
    // kept as the failure.
    bool Finish();

    // The first failure of a document, or of the printer's own (`text`), kept for good.
    void Fail(const QString& text);
    const std::optional<Failure>& Failed() const { return failure_; }
    // The scratch file of the document begun (QtPdfFile::ScratchPath); empty when none.
    QString ScratchPath() const { return document_ ? document_->ScratchPath() : QString(); }

private:
    void Keep(Failure failure);

    std::optional<QtPdfFile> document_;
    QPainter idle_;
    std::optional<QtSurface> surface_;
    int pages_ = 0;
    std::optional<Failure> failure_;
};

}  // namespace tw::qt
