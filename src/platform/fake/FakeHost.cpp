/*
 * Plays the user towards a program under test. Message boxes, modal dialogs and print setup all
 * draw from the front of one answer queue, so a script must list its answers in the order the
 * program asks for them, whatever their kinds. What happens is appended to one log, which the
 * printers and modeless boxes handed out also write to through a reference, so the host must
 * outlive them. A mismatch goes through Unexpected, which records a test failure and leaves the
 * program's call by exception.
 */
#include "platform/fake/FakeHost.h"

#include <gtest/gtest.h>

#include "platform/DialogRules.h"
#include "platform/fake/FakeControls.h"

namespace tw::fake {

namespace {

// Stands for an open modeless box by its lifetime alone: the log line written on destruction lets
// a test see when the program let go of it.
class FakeModeless : public ModelessDialog {
public:
    FakeModeless(FakeHost& host, std::string name) : host_(host), name_(std::move(name)) {}
    ~FakeModeless() override { host_.AddLog("modeless-destroyed " + name_); }

private:
    FakeHost& host_;
    std::string name_;
};

}  // namespace

FakeHost::FakeHost() = default;

// ADD_FAILURE records the failure without throwing, so it can be used in a destructor. After
// Unexpected the queue is empty, and nothing is reported here a second time.
FakeHost::~FakeHost() {
    std::vector<std::string> unused = Unused();
    if (!unused.empty()) {
        std::string text;
        for (const std::string& line : unused) text += "\n  " + line;
        ADD_FAILURE() << "FakeHost: scripted answers left unused:" << text;
    }
}

void FakeHost::Answer(DialogAnswer answer) {
    answers_.emplace_back(std::move(answer));
}
void FakeHost::Answer(MessageAnswer answer) {
    answers_.emplace_back(std::move(answer));
}
void FakeHost::Answer(PrintSetupAnswer answer) {
    answers_.emplace_back(std::move(answer));
}

std::vector<std::string> FakeHost::Unused() const {
    std::vector<std::string> lines;
    for (const Scripted& scripted : answers_) lines.push_back(DescribeScripted(scripted));
    return lines;
}

std::vector<std::string> FakeHost::Shown() const {
    std::vector<std::string> shown;
    for (const std::string& line : log_) {
        // rfind with position 0 matches only at the start of the line. The blank after the word
        // matters: "dialog-end ..." does not begin with "dialog " and is left out.
        if (line.rfind("message ", 0) == 0 || line.rfind("dialog ", 0) == 0)
            shown.push_back(line);
    }
    return shown;
}

int FakeHost::Invalidations() const {
    int count = 0;
    for (const std::string& line : log_) count += line == "invalidate";
    return count;
}

// Never returns. The log so far goes into the failure text, so callers that log before calling
// show the offending line as its last entry.
void FakeHost::Unexpected(const std::string& what) {
    std::string text = "FakeHost: " + what + "\n  shown so far:";
    for (const std::string& line : log_) text += "\n    " + line;
    ADD_FAILURE() << text;
    answers_.clear();  // one failure is enough: the rest of the script no longer applies
    throw UnexpectedByScript(what);
}

template <class Answer>
Answer FakeHost::TakeAnswer(const std::string& shown, const std::string& noneScripted) {
    if (answers_.empty())
        Unexpected(noneScripted);
    // Only the front answer is looked at; a later one of the right kind is not searched for, since
    // order is part of what a test checks.
    auto* answer = std::get_if<Answer>(&answers_.front());
    if (!answer) {
        Unexpected(shown + " shown, but the next scripted answer is " +
                   DescribeScripted(answers_.front()));
    }
    // Copied out before pop_front, which destroys the element that the pointer refers to.
    Answer taken = *answer;
    answers_.pop_front();
    return taken;
}

MessageResult FakeHost::MessageBox(Owner owner, std::string_view text, std::string_view caption,
                                   MessageIcon icon, MessageButtons buttons) {
    std::string line = "message " + OwnerText(owner) + " " + IconText(icon) + " " +
                       (buttons == MessageButtons::Ok ? "ok" : "yes-no") + " caption=\"" +
                       Escaped(caption) + "\" text=\"" + Escaped(text) + "\"";
    // Logged before an answer is taken, so that a box nobody scripted still appears under "shown
    // so far".
    log_.push_back(line);
    const MessageAnswer answer = TakeAnswer<MessageAnswer>(line, "no answer scripted for " + line);
    if (answer.Text() != text) {
        Unexpected(line + " shown, but the next scripted answer is for text=\"" +
                   Escaped(answer.Text()) + "\"");
    }
    MessageResult result = answer.Result();
    // An OK box accepts only Ok, a yes-no box anything but Ok. Scripting Yes for an OK box
    // therefore fails the test instead of handing the program a result it could not get.
    bool fits =
        buttons == MessageButtons::Ok ? result == MessageResult::Ok : result != MessageResult::Ok;
    if (!fits)
        Unexpected(line + " cannot be answered " + ResultText(result));
    // Runs after the answer has left the queue, so a box shown from inside the hook takes the next
    // answer, not this one.
    if (modalHook_)
        modalHook_();
    return result;
}

int FakeHost::RunModal(Owner owner, Dialog& dialog) {
    const DialogTemplate& dialogTemplate = dialog.Template();
    const DialogAnswer answer = TakeAnswer<DialogAnswer>(
        "dialog " + dialogTemplate.Name,
        "dialog " + dialogTemplate.Name + " shown with no answer scripted");
    if (answer.TemplateName() != dialogTemplate.Name) {
        Unexpected("dialog " + dialogTemplate.Name + " shown, but the script expected dialog " +
                   answer.TemplateName());
    }

    FakeControls controls(*this, dialogTemplate);
    DialogRules rules(dialog, controls);
    // Controls and rules need each other: the rules are built on the controls, and the controls
    // pass EndDialog on to the rules. The pointer must be set before Start, because EndDialog goes
    // through it.
    controls.SetRules(rules);
    rules.Start();
    // Written after Start, so the caption and texts are those the dialog has once it is
    // initialised, not those of its template.
    log_.push_back("dialog " + dialogTemplate.Name + " owner=" + OwnerText(owner) + " caption=\"" +
                   Escaped(controls.Caption()) + "\"" + controls.Describe());
    if (answer.Caption() && *answer.Caption() != controls.Caption()) {
        Unexpected("dialog " + dialogTemplate.Name + " has caption \"" +
                   Escaped(controls.Caption()) + "\", but the script expected \"" +
                   Escaped(*answer.Caption()) + "\"");
    }

    ++modalDepth_;
    for (const DialogAction& action : answer.Actions()) {
        // Checked before each action, so a dialog may end on its last action but not earlier. With
        // the actions type, press, type, a press that ends the dialog fails the test when the
        // third comes up.
        if (rules.Ended()) {
            --modalDepth_;
            Unexpected("dialog " + dialogTemplate.Name +
                       " closed before all its scripted "
                       "actions ran");
        }
        if (modalHook_)
            modalHook_();
        switch (action.What) {
            case DialogAction::Kind::Type:
                controls.Type(action.Id, action.Text);
                break;
            case DialogAction::Kind::Focus:
                controls.Focus(action.Id);
                break;
            // A click moves the keyboard focus to what it clicks.
            case DialogAction::Kind::Check:
                // The check state changes and the focus moves before the press is passed on, so
                // code run by the press already finds the new state.
                controls.Check(action.Id);
                controls.Focus(action.Id);
                rules.Press(action.Id);
                break;
            case DialogAction::Kind::Select:
                // The list index travels as decimal text in the action; std::stoi throws if it
                // holds no number.
                controls.Select(action.Id, std::stoi(action.Text));
                controls.Focus(action.Id);
                rules.NoteSelectionChange(action.Id);
                break;
            case DialogAction::Kind::Press:
                log_.push_back("press " + std::to_string(action.Id));
                controls.FocusIfThere(action.Id);
                rules.Press(action.Id);
                break;
            case DialogAction::Kind::Close:
                log_.push_back("press " + std::to_string(IdCancel));
                rules.PressEscape();
                break;
            case DialogAction::Kind::Enter:
                // The target is worked out and logged before PressEnter, which may move the focus
                // or end the dialog.
                log_.push_back("press " + std::to_string(rules.EnterTarget(controls.Focused())));
                rules.PressEnter(controls.Focused());
                break;
        }
        // The loop comes round between two things the user does.
        rules.DeliverNotifications();
    }
    --modalDepth_;
    // The opposite mismatch: the script ran out while the dialog was waiting. The program would
    // hang here with a real user gone, so the test fails and no result is returned.
    if (!rules.Ended()) {
        Unexpected("dialog " + dialogTemplate.Name + " is still open after its scripted actions");
    }
    log_.push_back("dialog-end " + dialogTemplate.Name + " " + std::to_string(rules.Result()));
    return rules.Result();
}

std::unique_ptr<ModelessDialog> FakeHost::ShowModeless(Owner owner,
                                                       const DialogTemplate& dialogTemplate) {
    log_.push_back("modeless " + dialogTemplate.Name + " owner=" + OwnerText(owner));
    // Runs before the box is returned, so what the hook does happens while the caller does not yet
    // hold the box.
    if (modelessHook_)
        modelessHook_(dialogTemplate.Name);
    return std::make_unique<FakeModeless>(*this, dialogTemplate.Name);
}

std::unique_ptr<Printer> FakeHost::PrintSetup(Owner owner, std::string_view documentName) {
    const PrintSetupAnswer chosen =
        TakeAnswer<PrintSetupAnswer>("print setup", "print setup shown with no answer scripted");
    // An answer without a copy count is the user's cancel; the program gets a null printer and
    // must check for it.
    if (!chosen.CopyCount()) {
        log_.push_back("print-setup owner=" + OwnerText(owner) + " cancel");
        return nullptr;
    }
    log_.push_back("print-setup owner=" + OwnerText(owner) +
                   " copies=" + std::to_string(*chosen.CopyCount()));
    return std::make_unique<FakePrinter>(*this, chosen, documentName);
}

void FakeHost::SetCursor(Cursor cursor) {
    log_.push_back(cursor == Cursor::Wait ? "cursor wait" : "cursor arrow");
}

void FakeHost::Beep() {
    log_.push_back("beep");
}

void FakeHost::InvalidateMainWindow() {
    log_.push_back("invalidate");
}

// Returns 0 at once without running a loop or calling the client, so a test calls the client's
// methods itself.
int FakeHost::RunMainWindow(const MainWindowSpec& description, WindowClient&) {
    log_.push_back("main-window caption=\"" + description.Caption + "\" " +
                   std::to_string(description.X) + "," + std::to_string(description.Y) + " " +
                   std::to_string(description.Width) + "x" + std::to_string(description.Height));
    return 0;
}

std::unique_ptr<Printer> FakeHost::PdfFile(std::string_view path, PdfFileKind kind,
                                           std::string_view documentName) {
    log_.push_back(std::string("pdf-file ") + (kind == PdfFileKind::Kept ? "kept" : "copy") +
                   " path=" + std::string(path));
    // Recorded before anything is written, with the written flag false. The printer gets the
    // entry's index, not its address, because a later push_back may move the vector's elements.
    pdfFiles_.push_back(
        PdfFileWritten{std::string(path), kind, {std::string(documentName), {}}, false});
    return std::make_unique<FakePdfFile>(*this, pdfFiles_.size() - 1);
}

// The throw keeps the promise not to return: code after the call does not run, and the line is
// already in the log when the test catches it.
void FakeHost::EndProgram(int code) {
    log_.push_back("end-program " + std::to_string(code));
    throw ProgramEnded{code};
}

}  // namespace tw::fake
