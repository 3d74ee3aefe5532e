// A scriptable host for tests: a test queues what the user does (answers to message boxes,
// keystrokes and buttons in dialogs, the print-setup choice) and reads back, in order, what
// the program showed and did. Anything unexpected, or an answer left unused, fails the test
// with a line that says what happened.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Host.h"
#include "platform/fake/FakeLog.h"
#include "platform/fake/FakePrinter.h"
#include "platform/fake/FakeScript.h"
#include "platform/fake/RecordingSurface.h"

namespace tw::fake {

// Thrown by EndProgram so a test can assert the exit code (and what was shown before it).
struct ProgramEnded {
    int Code;
};

class FakeHost : public Host {
public:
    FakeHost();
    ~FakeHost() override;  // fails the test if scripted answers were left unused

    // Scripting.
    void Answer(DialogAnswer answer);
    void Answer(MessageAnswer answer);
    void Answer(PrintSetupAnswer answer);
    void SetToday(int year, int month, int day) { today_ = {year, month, day}; }
    void SetClipboard(std::optional<Bitmap> bitmap) { clipboard_ = std::move(bitmap); }
    // Runs inside a message box or a dialog action, as a repaint would (e.g. to draw the
    // page while a prompt is open).
    void OnEachModal(std::function<void()> hook) { modalHook_ = std::move(hook); }
    // Runs once a modeless box (named by its template) is shown, as what happens in the world
    // while it stands (e.g. another program letting go of the shop).
    void OnModeless(std::function<void(const std::string&)> hook) {
        modelessHook_ = std::move(hook);
    }

    // Reading back. Every line of the log, in order, one of:
    //   message <owner> <icon> <buttons> caption="..." text="..."
    //   dialog <template> caption="..." [id]="text" ... (the texts after initialisation)
    //   dialog-end <template> <result>
    //   modeless <template> / modeless-destroyed <template>
    //   print-setup <copies | cancel>, document-start, page-start, page-end, document-end,
    //   document-start-failed / document-end-failed (a scripted printer failure)
    //   cursor wait / cursor arrow, beep, invalidate, end-program <code>
    // Texts are shown with "\r" written as \r.
    const std::vector<std::string>& Log() const { return log_; }
    // Only the "message" and "dialog" lines.
    std::vector<std::string> Shown() const;
    int Invalidations() const;
    const std::vector<PrintedDocument>& Printed() const { return printed_; }
    const std::vector<PdfFileWritten>& PdfFiles() const { return pdfFiles_; }
    // Answers not yet used, as text; empty when every answer was used.
    std::vector<std::string> Unused() const;
    // Forget the log (keeps the queued answers).
    void ClearLog() { log_.clear(); }

    // Host.
    MessageResult MessageBox(Owner owner, std::string_view text, std::string_view caption,
                             MessageIcon icon, MessageButtons buttons) override;
    int RunModal(Owner owner, Dialog& dialog) override;
    std::unique_ptr<ModelessDialog> ShowModeless(Owner owner,
                                                 const DialogTemplate& dialogTemplate) override;
    std::unique_ptr<Printer> PrintSetup(Owner owner, std::string_view documentName) override;
    void SetCursor(Cursor cursor) override;
    void Beep() override;
    std::optional<Bitmap> ClipboardBitmap() override { return clipboard_; }
    CalendarDate Today() override { return today_; }
    void InvalidateMainWindow() override;
    int RunMainWindow(const MainWindowSpec& description, WindowClient& client) override;
    void CloseMainWindow() override { AddLog("close-main-window"); }
    [[noreturn]] void EndProgram(int code) override;
    // Logs "pdf-file <copy | kept> path=...", then "pdf-file-written" or "pdf-file-failed".
    std::unique_ptr<Printer> PdfFile(std::string_view path, PdfFileKind kind,
                                     std::string_view documentName) override;

    void AddLog(std::string line) { log_.push_back(std::move(line)); }
    std::vector<PrintedDocument>& PrintedForWriting() { return printed_; }
    std::vector<PdfFileWritten>& PdfFilesForWriting() { return pdfFiles_; }

private:
    [[noreturn]] void Unexpected(const std::string& what);
    // Takes the next scripted answer, which must be of kind `Answer`: `shown` names what the
    // program showed, `noneScripted` is what a test sees when the script has run out.
    template <class Answer>
    Answer TakeAnswer(const std::string& shown, const std::string& noneScripted);

    std::deque<Scripted> answers_;
    std::vector<std::string> log_;
    std::vector<PrintedDocument> printed_;
    std::vector<PdfFileWritten> pdfFiles_;
    std::optional<Bitmap> clipboard_;
    CalendarDate today_{1994, 3, 5};
    std::function<void()> modalHook_;
    std::function<void(const std::string&)> modelessHook_;
    int modalDepth_ = 0;
};

}  // namespace tw::fake
