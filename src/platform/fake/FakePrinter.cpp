/*
 * Plays two printers for tests and stores what is drawn on them in lists the host owns. Drawing
 * goes to a recording surface, and EndPage copies its operations into the current document. For
 * the print-setup printer, StartDocument must come first, because it adds the entry that later
 * pages join, and the scripted answer decides whether a document fails to start or to complete.
 * The PDF printer fills an entry chosen by index and writes the real file only at EndDocument.
 */
#include "platform/fake/FakePrinter.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>

#include "platform/PosixFiles.h"
#include "platform/fake/FakeHost.h"

namespace tw::fake {

FakePrinter::FakePrinter(FakeHost& host, const PrintSetupAnswer& answer,
                         std::string_view documentName)
    : host_(host), answer_(answer), documentName_(documentName) {}

FakePrinter::~FakePrinter() {
    host_.AddLog("printer-released");
}

void FakePrinter::StartDocument() {
    // Counted before the check because scripted document numbers start at 1: with
    // RefusesDocument(2, ...) the first call leaves 1 here and succeeds, the second makes it 2 and
    // fails.
    ++documents_;
    if (FailsHere(PrintSetupAnswer::FailurePoint::StartDocument)) {
        host_.AddLog("document-start-failed");
        return;
    }
    host_.AddLog("document-start");
    host_.PrintedForWriting().push_back(PrintedDocument{documentName_, {}});
    inDocument_ = true;
}

void FakePrinter::StartPage() {
    host_.AddLog("page-start");
    surface_.Clear();
    inPage_ = true;
}

void FakePrinter::EndPage() {
    host_.AddLog("page-end");
    // Pages drawn after a refused start are logged but not stored; without this test back() would
    // touch an empty list or an earlier document.
    if (inDocument_ && inPage_)
        host_.PrintedForWriting().back().Pages.push_back(surface_.Ops());
    surface_.Clear();
    inPage_ = false;
}

void FakePrinter::EndDocument() {
    inDocument_ = false;
    if (FailsHere(PrintSetupAnswer::FailurePoint::EndDocument)) {
        host_.AddLog("document-end-failed");
        // The document never reached the printer.
        if (!host_.PrintedForWriting().empty())
            host_.PrintedForWriting().pop_back();
        return;
    }
    host_.AddLog("document-end");
}

// Once point and document number have matched, later calls return true for either point, so a
// printer that fails to complete document 1 also refuses to start document 2.
bool FakePrinter::FailsHere(PrintSetupAnswer::FailurePoint point) {
    if (!failed_ && answer_.FailsAt() == point && answer_.FailingDocument() == documents_)
        failed_ = true;
    return failed_;
}

// Looked up afresh on each call, because the host's vector may grow and move its elements, which
// would leave a stored reference dangling.
PdfFileWritten& FakePdfFile::File() {
    return host_.PdfFilesForWriting()[index_];
}

void FakePdfFile::EndPage() {
    File().Document.Pages.push_back(surface_.Ops());
}

void FakePdfFile::EndDocument() {
    PdfFileWritten& file = File();
    std::string contents;
    for (const auto& page : file.Document.Pages) {
        contents += "page\n";
        for (const std::string& op : page) contents += op + "\n";
    }
    // With O_CREAT, O_EXCL makes the open fail if the name already exists, so a kept copy never
    // replaces a file; an ordinary copy empties and overwrites the old one.
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC |
                      (file.Kind == PdfFileKind::Kept ? O_EXCL | O_NOFOLLOW : O_TRUNC);
    FileDescriptor written(::open(file.Path.c_str(), flags, 0666));
    // Either way this is an errno-style number, with 0 for success, which strerror can turn into
    // words below.
    const int error = written.Valid() ? WriteAll(written.Get(), contents) : errno;
    if (error != 0)
        error_ = "Cannot write " + file.Path + ": " + std::strerror(error);
    file.Written = error_.empty();
    host_.AddLog(file.Written ? "pdf-file-written" : "pdf-file-failed");
}

}  // namespace tw::fake
