// One PDF document written to a file so that every failed write is seen: Qt's PDF output goes
// into memory, and only when the document is complete is it written, with each write checked,
// into a scratch file beside the target, which is synced and renamed into place. Qt's own PDF
// output drops write errors; this is where they are kept.
// Not responsible for what is drawn, nor for where a printed document goes after its file.
#pragma once

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QString>
#include <memory>
#include <optional>

#include "platform/Failure.h"
#include "platform/PosixFiles.h"

class QPrinter;

namespace tw::qt {

// What a document says of itself and how its pictures are kept.
struct PdfDocumentOptions {
    QString Title;           // the document's name ("Invoice 41")
    bool GreyScale = false;  // pictures drawn in grey
    QPagedPaintDevice::PdfVersion Version = QPagedPaintDevice::PdfVersion_1_4;
};

class QtPdfFile {
public:
    QtPdfFile();
    ~QtPdfFile();  // an unfinished document is thrown away: its scratch file is removed
    QtPdfFile(const QtPdfFile&) = delete;
    QtPdfFile& operator=(const QtPdfFile&) = delete;

    // Each step's failure is "Cannot write <target>: <the cause>" (in Latin-1), and leaves the
    // target as it was.
    // Starts the document that will become `target`, with the first page begun; its Creator
    // is this program and its version. It fails when `target` exists and is not a regular
    // file (a device, a pipe, a folder) or its scratch file cannot be made.
    [[nodiscard]] std::optional<Failure> Begin(const QString& target, const QPageLayout& layout,
                                               int resolution,
                                               const PdfDocumentOptions& options = {});
    QPainter& Painter() { return painter_; }
    void NewPage();
    // Completes the file: the PDF ended, written out, synced and renamed over the target.
    [[nodiscard]] std::optional<Failure> Finish();

    // The scratch file used for `target` while it is written (when no other print left one
    // behind there).
    static QString ScratchName(const QString& target);
    // The scratch file being written, from Begin until Finish or a failure; empty otherwise.
    const QString& ScratchPath() const { return scratch_; }

private:
    // Throws the scratch away: "Cannot write <target>: <the system's words for error>".
    Failure Fail(SystemError error);
    Failure Fail(const QString& cause);
    void RemoveScratch();
    // The PDF held in memory, written into the scratch file; the error of a failed step.
    SystemError CopyIntoScratch();
    // Qt 6.4 gives a PDF/A document a random ID in its trailer, and a QPrinter no way to set
    // one: the ID is made the digest of the document's other bytes instead, so the same
    // document always gets the same bytes. The error of a failed step.
    SystemError IdFromContents();

    QString target_;
    QString scratch_;
    FileDescriptor scratchFile_;
    FileDescriptor memoryFile_;  // where Qt writes the PDF
    std::unique_ptr<QPrinter> writer_;
    QPainter painter_;
};

}  // namespace tw::qt
