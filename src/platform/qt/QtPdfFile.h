// One PDF document written to a file so that every failed write is seen: the pages go into a
// scratch file beside the target, which is synced and renamed into place only when the whole
// document was written. Qt's own PDF output drops write errors; this is where they are kept.
// Not responsible for what is drawn, nor for where a printed document goes after its file.
#pragma once

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QString>
#include <memory>

class QPdfWriter;

namespace tw::qt {

class QtPdfFile {
public:
    QtPdfFile();
    ~QtPdfFile();  // an unfinished document is thrown away: its scratch file is removed
    QtPdfFile(const QtPdfFile&) = delete;
    QtPdfFile& operator=(const QtPdfFile&) = delete;

    // Starts the document that will become `target`, with the first page begun. False, with
    // ErrorText() set, when its scratch file cannot be made.
    bool Begin(const QString& target, const QPageLayout& layout, int resolution,
               QPagedPaintDevice::PdfVersion version = QPagedPaintDevice::PdfVersion_1_4);
    QPainter& Painter() { return painter_; }
    void NewPage();
    // Completes the file: the PDF ended, written out, synced and renamed over the target.
    // False, with ErrorText() set and the target as it was, when any step failed.
    bool Finish();

    // The scratch file used for `target` while it is written (when no other print left one
    // behind there).
    static QString ScratchName(const QString& target);
    const QString& ErrorText() const { return error_; }

private:
    class Output;

    // Keeps "Cannot write <target>: <the system's words for error>" and throws the scratch away.
    bool Fail(int error);
    void RemoveScratch();

    QString target_;
    QString scratch_;
    std::unique_ptr<Output> output_;
    std::unique_ptr<QPdfWriter> writer_;
    QPainter painter_;
    QString error_;
};

}  // namespace tw::qt
