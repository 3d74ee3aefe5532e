/*
 * Two printers that record pages as drawing operations instead of printing. One puts documents
 * into the host's list and fails where its scripted answer says; the other fills a host entry and
 * writes it to a real file at the end. Both report through the host's log.
 */
#include "platform/fake/FakePrinter.h"

#include <fcntl.h>

#include <cerrno>

#include "platform/PosixFiles.h"
#include "platform/fake/FakeHost.h"

namespace tw::fake {

FakePrinter::FakePrinter(FakeHost& host, const PrintSetupAnswer& answer,
                         std::string_view documentName)
    : host_(host), answer_(answer), documentName_(documentName) {}

FakePrinter::~FakePrinter() {
    host_.AddLog("printer-released");
}

std::optional<Failure> FakePrinter::StartDocument() {
    ++documents_;
    if (FailsHere(PrintSetupAnswer::FailurePoint::StartDocument)) {
        host_.AddLog("document-start-failed");
        return Failed();
    }
    host_.AddLog("document-start");
    host_.PrintedForWriting().push_back(PrintedDocument{documentName_, {}});
    inDocument_ = true;
    return std::nullopt;
}

void FakePrinter::StartPage() {
    host_.AddLog("page-start");
    surface_.Clear();
    inPage_ = true;
}

void FakePrinter::EndPage() {
    host_.AddLog("page-end");
    // Pages drawn after a failed start are logged but not kept. The operations are stored before
    // Clear empties the surface for the next page.
    if (inDocument_ && inPage_)
        host_.PrintedForWriting().back().Pages.push_back(surface_.Ops());
    surface_.Clear();
    inPage_ = false;
}

std::optional<Failure> FakePrinter::EndDocument() {
    inDocument_ = false;
    if (FailsHere(PrintSetupAnswer::FailurePoint::EndDocument)) {
        host_.AddLog("document-end-failed");
        // The document never reached the printer.
        if (!host_.PrintedForWriting().empty())
            host_.PrintedForWriting().pop_back();
        return Failed();
    }
    host_.AddLog("document-end");
    return std::nullopt;
}

std::optional<Failure> FakePrinter::Failed() const {
    if (!failed_)
        return std::nullopt;
    return Failure{answer_.FailureCause()};
}

// The failure latches: once reached, every later check is true, whatever the point or document.
// With EndDocument and document 2 scripted, the second start still succeeds, its end fails, and so
// does the third start.
bool FakePrinter::FailsHere(PrintSetupAnswer::FailurePoint point) {
    if (!failed_ && answer_.FailsAt() == point && answer_.FailingDocument() == documents_)
        failed_ = true;
    return failed_;
}

// Looked up by index on each call, since another PdfFile call may have moved the entries.
PdfFileWritten& FakePdfFile::File() {
    return host_.PdfFilesForWriting()[index_];
}

void FakePdfFile::EndPage() {
    File().Document.Pages.push_back(surface_.Ops());
}

std::optional<Failure> FakePdfFile::EndDocument() {
    PdfFileWritten& file = File();
    std::string contents;
    for (const auto& page : file.Document.Pages) {
        contents += "page\n";
        for (const std::string& op : page) contents += op + "\n";
    }
    // A kept file must be new: O_EXCL makes open fail if the path exists. A copy replaces what is
    // there.
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC |
                      (file.Kind == PdfFileKind::Kept ? O_EXCL | O_NOFOLLOW : O_TRUNC);
    FileDescriptor written(::open(file.Path.c_str(), flags, 0666));
    const SystemError error =
        written.Valid() ? WriteAll(written.Get(), contents) : SystemError::Last();
    // An earlier failure is not overwritten, and it keeps Written false.
    if (!error.Ok() && !failure_)
        failure_ = Failure{"Cannot write " + file.Path + ": " + error.Words()};
    file.Written = !failure_;
    host_.AddLog(file.Written ? "pdf-file-written" : "pdf-file-failed");
    return failure_;
}

}  // namespace tw::fake
