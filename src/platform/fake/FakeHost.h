// A scriptable host for tests: a test queues what the user does (answers to message boxes,
// keystrokes and buttons in dialogs, the print-setup choice) and reads back, in order, what
// the program showed and did. Anything unexpected, or an answer left unused, fails the test
// with a line that says what happened.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/Host.h"
#include "platform/fake/RecordingSurface.h"
#include "resources/ControlIds.h"

namespace tw::fake {

// Thrown by EndProgram so a test can assert the exit code (and what was shown before it).
struct ProgramEnded {
    int Code;
};

// What the user does in one dialog, step by step.
struct DialogAction {
    enum class Kind { Type, Press, Check, Select, Close, Focus, Enter };
    Kind What = Kind::Press;
    int Id = 0;
    std::string Text;
};

// The answer to the next dialog: which template (and, if given, which caption after its
// initialisation) it must be, and what the user then does in it.
class DialogAnswer {
public:
    explicit DialogAnswer(std::string templateName, std::optional<std::string> caption = {});
    // Replaces the whole text of edit `id`, as typing or pasting over a selected text does:
    // the edit takes the text as EditLine says (up to a line end or, unless its dialog checks
    // its characters, another control character; a tab as a blank), and refuses characters
    // beyond its limit.
    DialogAnswer& Type(int id, std::string text);
    DialogAnswer& Type(std::string text);  // into the prompt's edit
    DialogAnswer& Press(int id);
    DialogAnswer& Ok() { return Press(IdOk); }
    DialogAnswer& Cancel() { return Press(IdCancel); }
    DialogAnswer& Check(int radioId);  // an automatic radio: the others of its run clear
    DialogAnswer& Select(int listId, int index);
    DialogAnswer& CloseBox();  // the system menu's Close: ends with 2
    // Moves the keyboard focus to control `id`, as Tab does. Typing into an edit and clicking a
    // button, radio button or list move it there too; at the start it is on the first tab
    // stop, or where OnInit put it.
    DialogAnswer& Focus(int id);
    // The Enter key: the focused push button, else the default button, else OK.
    DialogAnswer& Enter();

    const std::string& TemplateName() const { return templateName_; }
    const std::optional<std::string>& Caption() const { return caption_; }
    const std::vector<DialogAction>& Actions() const { return actions_; }

private:
    std::string templateName_;
    std::optional<std::string> caption_;
    std::vector<DialogAction> actions_;
};

// The answer to the next message box, which must have this text.
class MessageAnswer {
public:
    explicit MessageAnswer(std::string text) : text_(std::move(text)) {}
    MessageAnswer& Yes() {
        result_ = MessageResult::Yes;
        return *this;
    }
    MessageAnswer& No() {
        result_ = MessageResult::No;
        return *this;
    }
    MessageAnswer& Ok() {
        result_ = MessageResult::Ok;
        return *this;
    }
    const std::string& Text() const { return text_; }
    MessageResult Result() const { return result_; }

private:
    std::string text_;
    MessageResult result_ = MessageResult::Ok;
};

// The answer to the next print-setup dialog, and how the chosen printer then behaves.
class PrintSetupAnswer {
public:
    // Where a scripted printer failure strikes.
    enum class FailurePoint { None, StartDocument, EndDocument };

    static PrintSetupAnswer Cancel() { return PrintSetupAnswer(std::nullopt); }
    static PrintSetupAnswer Copies(int copies, int printableHeight = 1050) {
        return PrintSetupAnswer(copies, printableHeight);
    }
    // Document `document` (counted from 1) cannot be started: the printer refuses it.
    PrintSetupAnswer& RefusesDocument(int document, std::string cause) {
        return Fail(FailurePoint::StartDocument, document, std::move(cause));
    }
    // Document `document` is drawn but cannot be completed (a write fails, a queue refuses it).
    PrintSetupAnswer& FailsToComplete(int document, std::string cause) {
        return Fail(FailurePoint::EndDocument, document, std::move(cause));
    }
    // The printer takes every document and holds it: its queue is paused.
    PrintSetupAnswer& Paused() {
        paused_ = true;
        return *this;
    }

    std::optional<int> CopyCount() const { return copies_; }
    int PrintableHeight() const { return printableHeight_; }
    FailurePoint FailsAt() const { return failsAt_; }
    int FailingDocument() const { return failingDocument_; }
    const std::string& FailureCause() const { return failureCause_; }
    bool IsPaused() const { return paused_; }

private:
    PrintSetupAnswer(std::optional<int> copies, int height = 1050)
        : copies_(copies), printableHeight_(height) {}
    PrintSetupAnswer& Fail(FailurePoint point, int document, std::string cause) {
        failsAt_ = point;
        failingDocument_ = document;
        failureCause_ = std::move(cause);
        return *this;
    }
    std::optional<int> copies_;
    int printableHeight_;
    FailurePoint failsAt_ = FailurePoint::None;
    int failingDocument_ = 0;
    std::string failureCause_;
    bool paused_ = false;
};

inline DialogAnswer Prompt(std::string caption) {
    return DialogAnswer(PromptTemplateName, std::move(caption));
}
inline DialogAnswer DialogNamed(std::string templateName) {
    return DialogAnswer(std::move(templateName));
}
inline MessageAnswer Message(std::string text) {
    return MessageAnswer(std::move(text));
}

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
    std::unique_ptr<Printer> PdfFile(std::string_view path, PdfFileKind kind) override;

    void AddLog(std::string line) { log_.push_back(std::move(line)); }
    std::vector<PrintedDocument>& PrintedForWriting() { return printed_; }
    std::vector<PdfFileWritten>& PdfFilesForWriting() { return pdfFiles_; }

private:
    using Scripted = std::variant<DialogAnswer, MessageAnswer, PrintSetupAnswer>;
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
    int modalDepth_ = 0;
};

// "\r" and control characters escaped, for log lines.
std::string Escaped(std::string_view text);

}  // namespace tw::fake
