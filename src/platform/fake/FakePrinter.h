// The test host's printers: print setup's choice, which records each page's drawing as a list
// of operations, and the PDF file, which is written for real with those operations as lines.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Host.h"
#include "platform/Printer.h"
#include "platform/fake/FakeScript.h"
#include "platform/fake/RecordingSurface.h"

namespace tw::fake {

class FakeHost;

// One printed document: the name print setup was given for it, and its pages, each the list of
// drawing operations recorded on it.
struct PrintedDocument {
    std::string Name;
    std::vector<std::vector<std::string>> Pages;
};

// One PDF file the program asked for: where, how, and what was drawn on its pages. The fake
// writes the file for real (its pages' operations as text lines), a kept copy only where no
// file of its name is, so a test sees what the file system then holds.
struct PdfFileWritten {
    std::string Path;
    PdfFileKind Kind = PdfFileKind::Copy;
    PrintedDocument Document;
    bool Written = false;
};

// The printer print setup gave: it fails, holds or takes documents as its answer says, and
// logs each step on the host.
class FakePrinter : public Printer {
public:
    FakePrinter(FakeHost& host, const PrintSetupAnswer& answer, std::string_view documentName);
    ~FakePrinter() override;

    int Copies() const override { return *answer_.CopyCount(); }
    int PrintableHeight() const override { return answer_.PrintableHeight(); }
    std::optional<Failure> StartDocument() override;
    void StartPage() override;
    Surface& PageSurface() override { return surface_; }
    void EndPage() override;
    std::optional<Failure> EndDocument() override;
    bool Paused() const override { return answer_.IsPaused(); }

private:
    // A failed printer stays failed, as a real one does.
    bool FailsHere(PrintSetupAnswer::FailurePoint point);
    std::optional<Failure> Failed() const;

    FakeHost& host_;
    PrintSetupAnswer answer_;
    std::string documentName_;
    RecordingSurface surface_;
    int documents_ = 0;
    bool failed_ = false;
    bool inDocument_ = false;
    bool inPage_ = false;
};

// A PDF file as a printer: the pages are recorded, and at the end of the document the file
// is written with each page's operations as lines, a kept copy created exclusively.
class FakePdfFile : public Printer {
public:
    // Draws into the host's PdfFiles()[index].
    FakePdfFile(FakeHost& host, std::size_t index) : host_(host), index_(index) {}

    int Copies() const override { return 1; }
    int PrintableHeight() const override { return 1050; }
    bool Paused() const override { return false; }
    std::optional<Failure> StartDocument() override { return failure_; }
    void StartPage() override { surface_.Clear(); }
    Surface& PageSurface() override { return surface_; }
    void EndPage() override;
    std::optional<Failure> EndDocument() override;

private:
    PdfFileWritten& File();

    FakeHost& host_;
    std::size_t index_;
    RecordingSurface surface_;
    std::optional<Failure> failure_;  // the first, for good
};

}  // namespace tw::fake
