#include "platform/fake/FakeHost.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <sstream>
#include <stdexcept>

#include "platform/DialogRules.h"

namespace tw::fake {

namespace {

// What a test sees when the program does something the script did not foresee.
struct UnexpectedByScript : std::logic_error {
    using std::logic_error::logic_error;
};

std::string OwnerText(Owner owner) {
    switch (owner.Kind) {
        case OwnerKind::None:
            return "none";
        case OwnerKind::SystemModal:
            return "system-modal";
        case OwnerKind::MainWindow:
            return "window";
        case OwnerKind::Dialog:
            return "dialog";
        case OwnerKind::Edit:
            return "edit:" + std::to_string(owner.ControlId);
    }
    return "?";
}

std::string IconText(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Stop:
            return "stop";
        case MessageIcon::Question:
            return "question";
        case MessageIcon::Warning:
            return "warning";
        case MessageIcon::Information:
            return "information";
    }
    return "?";
}

std::string ResultText(MessageResult result) {
    switch (result) {
        case MessageResult::Ok:
            return "ok";
        case MessageResult::Yes:
            return "yes";
        case MessageResult::No:
            return "no";
    }
    return "?";
}

struct FakeControl {
    ControlKind Kind = ControlKind::Static;
    std::string Text;
    int Limit = -1;  // -1: no limit set
    bool OwnCharacterCheck = false;
    CheckState Check = CheckState::Unchecked;
    std::vector<std::string> Items;
    int Selected = -1;
};

class FakeControls : public Controls {
public:
    FakeControls(FakeHost& host, const DialogTemplate& dialogTemplate)
        : host_(host), template_(dialogTemplate), caption_(dialogTemplate.WindowText) {
        for (const ControlTemplate& control : dialogTemplate.Controls) {
            if (focused_ == 0 && (control.Flags & TabStop) && control.Kind != ControlKind::Static &&
                control.Kind != ControlKind::Shade && control.Kind != ControlKind::Icon) {
                focused_ = control.Id;
            }
            if (control.Id < 0 || controls_.count(control.Id))
                continue;
            FakeControl fake;
            fake.Kind = control.Kind;
            fake.OwnCharacterCheck = (control.Flags & OwnCharacterCheck) != 0;
            if (control.Kind != ControlKind::Icon)
                fake.Text = control.Text;
            controls_[control.Id] = fake;
            order_.push_back(control.Id);
        }
    }

    void SetCaption(std::string_view text) override { caption_ = std::string(text); }
    std::string GetText(int id, int maxChars) override {
        FakeControl& control = At(id);
        std::string text = control.Kind == ControlKind::Edit
                               ? EditLine(control.Text, control.OwnCharacterCheck)
                               : control.Text;
        if (maxChars >= 0 && static_cast<int>(text.size()) > maxChars)
            text.resize(maxChars);
        return text;
    }
    void SetText(int id, std::string_view text) override {
        FakeControl& control = At(id);
        control.Text = control.Kind == ControlKind::Edit ? EditLine(text, control.OwnCharacterCheck)
                                                         : std::string(text);
    }
    void LimitText(int id, int maxChars) override { At(id).Limit = maxChars; }
    void SelectAllAndFocus(int id) override {
        At(id);
        focused_ = id;
        host_.AddLog("focus " + std::to_string(id) + " all-selected");
    }
    CheckState GetCheck(int id) override { return At(id).Check; }
    void ListClear(int id) override {
        At(id).Items.clear();
        At(id).Selected = -1;
    }
    void ListAppend(int id, std::string_view text) override { At(id).Items.emplace_back(text); }
    int ListSelectedIndex(int id) override { return At(id).Selected; }
    std::string ListTextAt(int id, int index) override {
        return ListWithEntry(id, index).Items[index];
    }
    void ListDeleteAt(int id, int index) override {
        FakeControl& list = ListWithEntry(id, index);
        list.Items.erase(list.Items.begin() + index);
        // Nothing is selected after a deletion, as on the real backend.
        list.Selected = -1;
    }
    int ListCount(int id) override { return static_cast<int>(At(id).Items.size()); }
    void EndDialog(int result) override { rules_->End(result); }

    void SetRules(DialogRules& rules) { rules_ = &rules; }
    const std::string& Caption() const { return caption_; }
    int Focused() const { return focused_; }
    void Focus(int id) {
        At(id);
        focused_ = id;
    }
    // A press of OK or Cancel may stand for Enter or Escape in a dialog without that button.
    void FocusIfThere(int id) {
        if (controls_.count(id))
            focused_ = id;
    }

    // The user's side.
    void Type(int id, const std::string& text) {
        FakeControl& control = At(id);
        if (control.Kind != ControlKind::Edit)
            Fail("control " + std::to_string(id) + " is no edit");
        focused_ = id;
        // Typed or pasted text is taken as a single-line edit takes it.
        std::string typed = EditLine(text, control.OwnCharacterCheck);
        if (control.Limit >= 0 && static_cast<int>(typed.size()) > control.Limit) {
            typed.resize(control.Limit);
        }
        control.Text = typed;
    }
    void Check(int id) {
        At(id);
        // An automatic radio button clears the others of its run of radio buttons.
        std::size_t index = 0;
        while (template_.Controls[index].Id != id) ++index;
        std::size_t first = index;
        while (first > 0 && template_.Controls[first - 1].Kind == ControlKind::RadioButton &&
               !(template_.Controls[first].Flags & Group)) {
            --first;
        }
        std::size_t last = index;
        while (last + 1 < template_.Controls.size() &&
               template_.Controls[last + 1].Kind == ControlKind::RadioButton &&
               !(template_.Controls[last + 1].Flags & Group)) {
            ++last;
        }
        for (std::size_t i = first; i <= last; ++i) {
            At(template_.Controls[i].Id).Check = CheckState::Unchecked;
        }
        At(id).Check = CheckState::Checked;
    }
    void Select(int id, int index) {
        FakeControl& list = At(id);
        if (index < 0 || index >= static_cast<int>(list.Items.size())) {
            Fail("list " + std::to_string(id) + " has no entry " + std::to_string(index) +
                 " to select (it has " + std::to_string(list.Items.size()) + ")");
        }
        list.Selected = index;
    }

    std::string Describe() const {
        std::string text;
        for (int id : order_) {
            const FakeControl& control = controls_.at(id);
            if (control.Kind == ControlKind::Edit || control.Kind == ControlKind::Static) {
                if (control.Kind == ControlKind::Static && control.Text.empty())
                    continue;
                text += " " + std::to_string(id) + "=\"" + Escaped(control.Text) + "\"";
                if (control.Limit >= 0)
                    text += "/" + std::to_string(control.Limit);
            }
        }
        return text;
    }

    std::vector<std::string> ListItems(int id) { return At(id).Items; }

private:
    FakeControl& At(int id) {
        auto found = controls_.find(id);
        if (found == controls_.end()) {
            Fail("dialog " + template_.Name + " has no control " + std::to_string(id));
        }
        return found->second;
    }
    FakeControl& ListWithEntry(int id, int index) {
        FakeControl& list = At(id);
        if (index < 0 || index >= static_cast<int>(list.Items.size())) {
            Fail("list " + std::to_string(id) + " has no entry " + std::to_string(index));
        }
        return list;
    }
    [[noreturn]] void Fail(const std::string& what) {
        ADD_FAILURE() << "FakeHost: " << what;
        throw UnexpectedByScript(what);
    }

    FakeHost& host_;
    const DialogTemplate& template_;
    std::string caption_;
    std::map<int, FakeControl> controls_;
    std::vector<int> order_;
    DialogRules* rules_ = nullptr;
    int focused_ = 0;
};

class FakeModeless : public ModelessDialog {
public:
    FakeModeless(FakeHost& host, std::string name) : host_(host), name_(std::move(name)) {}
    ~FakeModeless() override { host_.AddLog("modeless-destroyed " + name_); }

private:
    FakeHost& host_;
    std::string name_;
};

class FakePrinter : public Printer {
public:
    FakePrinter(FakeHost& host, const PrintSetupAnswer& answer, std::string_view documentName)
        : host_(host), answer_(answer), documentName_(documentName) {}
    ~FakePrinter() override { host_.AddLog("printer-released"); }

    int Copies() const override { return *answer_.CopyCount(); }
    int PrintableHeight() const override { return answer_.PrintableHeight(); }
    void StartDocument() override {
        ++documents_;
        if (FailsHere(PrintSetupAnswer::FailurePoint::StartDocument)) {
            host_.AddLog("document-start-failed");
            return;
        }
        host_.AddLog("document-start");
        host_.PrintedForWriting().push_back(PrintedDocument{documentName_, {}});
        inDocument_ = true;
    }
    void StartPage() override {
        host_.AddLog("page-start");
        surface_.Clear();
        inPage_ = true;
    }
    Surface& PageSurface() override { return surface_; }
    void EndPage() override {
        host_.AddLog("page-end");
        if (inDocument_ && inPage_)
            host_.PrintedForWriting().back().Pages.push_back(surface_.Ops());
        surface_.Clear();
        inPage_ = false;
    }
    void EndDocument() override {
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
    bool Ok() const override { return !failed_; }
    std::string ErrorText() const override { return failed_ ? answer_.FailureCause() : ""; }
    bool Paused() const override { return answer_.IsPaused(); }

private:
    // A failed printer stays failed, as a real one does.
    bool FailsHere(PrintSetupAnswer::FailurePoint point) {
        if (!failed_ && answer_.FailsAt() == point && answer_.FailingDocument() == documents_)
            failed_ = true;
        return failed_;
    }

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
    FakePdfFile(FakeHost& host, std::size_t index) : host_(host), index_(index) {}

    int Copies() const override { return 1; }
    int PrintableHeight() const override { return 1050; }
    bool Paused() const override { return false; }
    void StartDocument() override {}
    void StartPage() override { surface_.Clear(); }
    Surface& PageSurface() override { return surface_; }
    void EndPage() override { File().Document.Pages.push_back(surface_.Ops()); }
    void EndDocument() override {
        PdfFileWritten& file = File();
        std::string contents;
        for (const auto& page : file.Document.Pages) {
            contents += "page\n";
            for (const std::string& op : page) contents += op + "\n";
        }
        const int flags = O_WRONLY | O_CREAT | O_CLOEXEC |
                          (file.Kind == PdfFileKind::Kept ? O_EXCL | O_NOFOLLOW : O_TRUNC);
        const int descriptor = ::open(file.Path.c_str(), flags, 0666);
        if (descriptor < 0) {
            error_ = "Cannot write " + file.Path + ": " + std::strerror(errno);
        } else {
            if (::write(descriptor, contents.data(), contents.size()) !=
                static_cast<ssize_t>(contents.size()))
                error_ = "Cannot write " + file.Path + ": " + std::strerror(errno);
            ::close(descriptor);
        }
        file.Written = error_.empty();
        host_.AddLog(file.Written ? "pdf-file-written" : "pdf-file-failed");
    }
    bool Ok() const override { return error_.empty(); }
    std::string ErrorText() const override { return error_; }

private:
    PdfFileWritten& File() { return host_.PdfFilesForWriting()[index_]; }

    FakeHost& host_;
    std::size_t index_;
    RecordingSurface surface_;
    std::string error_;
};

std::string DescribeScripted(const std::variant<DialogAnswer, MessageAnswer, PrintSetupAnswer>& s) {
    if (auto* dialog = std::get_if<DialogAnswer>(&s)) {
        return "dialog " + dialog->TemplateName() +
               (dialog->Caption() ? " caption=\"" + Escaped(*dialog->Caption()) + "\"" : "");
    }
    if (auto* message = std::get_if<MessageAnswer>(&s)) {
        return "message text=\"" + Escaped(message->Text()) + "\" answered " +
               ResultText(message->Result());
    }
    const auto& print = std::get<PrintSetupAnswer>(s);
    return print.CopyCount() ? "print-setup " + std::to_string(*print.CopyCount())
                             : std::string("print-setup cancel");
}

}  // namespace

std::string Escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '"')
            out += "\\\"";
        else if (c == '\\')
            out += "\\\\";
        else
            out += c;
    }
    return out;
}

DialogAnswer::DialogAnswer(std::string templateName, std::optional<std::string> caption)
    : templateName_(std::move(templateName)), caption_(std::move(caption)) {}

DialogAnswer& DialogAnswer::Type(int id, std::string text) {
    actions_.push_back({DialogAction::Kind::Type, id, std::move(text)});
    return *this;
}
DialogAnswer& DialogAnswer::Type(std::string text) {
    return Type(PromptEditId, std::move(text));
}
DialogAnswer& DialogAnswer::Press(int id) {
    actions_.push_back({DialogAction::Kind::Press, id, {}});
    return *this;
}
DialogAnswer& DialogAnswer::Check(int radioId) {
    actions_.push_back({DialogAction::Kind::Check, radioId, {}});
    return *this;
}
DialogAnswer& DialogAnswer::Select(int listId, int index) {
    actions_.push_back({DialogAction::Kind::Select, listId, std::to_string(index)});
    return *this;
}
DialogAnswer& DialogAnswer::CloseBox() {
    actions_.push_back({DialogAction::Kind::Close, IdCancel, {}});
    return *this;
}
DialogAnswer& DialogAnswer::Focus(int id) {
    actions_.push_back({DialogAction::Kind::Focus, id, {}});
    return *this;
}
DialogAnswer& DialogAnswer::Enter() {
    actions_.push_back({DialogAction::Kind::Enter, 0, {}});
    return *this;
}

FakeHost::FakeHost() = default;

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
    auto* answer = std::get_if<Answer>(&answers_.front());
    if (!answer) {
        Unexpected(shown + " shown, but the next scripted answer is " +
                   DescribeScripted(answers_.front()));
    }
    Answer taken = *answer;
    answers_.pop_front();
    return taken;
}

MessageResult FakeHost::MessageBox(Owner owner, std::string_view text, std::string_view caption,
                                   MessageIcon icon, MessageButtons buttons) {
    std::string line = "message " + OwnerText(owner) + " " + IconText(icon) + " " +
                       (buttons == MessageButtons::Ok ? "ok" : "yes-no") + " caption=\"" +
                       Escaped(caption) + "\" text=\"" + Escaped(text) + "\"";
    log_.push_back(line);
    const MessageAnswer answer = TakeAnswer<MessageAnswer>(line, "no answer scripted for " + line);
    if (answer.Text() != text) {
        Unexpected(line + " shown, but the next scripted answer is for text=\"" +
                   Escaped(answer.Text()) + "\"");
    }
    MessageResult result = answer.Result();
    bool fits =
        buttons == MessageButtons::Ok ? result == MessageResult::Ok : result != MessageResult::Ok;
    if (!fits)
        Unexpected(line + " cannot be answered " + ResultText(result));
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
    controls.SetRules(rules);
    rules.Start();
    log_.push_back("dialog " + dialogTemplate.Name + " owner=" + OwnerText(owner) + " caption=\"" +
                   Escaped(controls.Caption()) + "\"" + controls.Describe());
    if (answer.Caption() && *answer.Caption() != controls.Caption()) {
        Unexpected("dialog " + dialogTemplate.Name + " has caption \"" +
                   Escaped(controls.Caption()) + "\", but the script expected \"" +
                   Escaped(*answer.Caption()) + "\"");
    }

    ++modalDepth_;
    for (const DialogAction& action : answer.Actions()) {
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
                controls.Check(action.Id);
                controls.Focus(action.Id);
                rules.Press(action.Id);
                break;
            case DialogAction::Kind::Select:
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
                log_.push_back("press " + std::to_string(rules.EnterTarget(controls.Focused())));
                rules.PressEnter(controls.Focused());
                break;
        }
        // The loop comes round between two things the user does.
        rules.DeliverNotifications();
    }
    --modalDepth_;
    if (!rules.Ended()) {
        Unexpected("dialog " + dialogTemplate.Name + " is still open after its scripted actions");
    }
    log_.push_back("dialog-end " + dialogTemplate.Name + " " + std::to_string(rules.Result()));
    return rules.Result();
}

std::unique_ptr<ModelessDialog> FakeHost::ShowModeless(Owner owner,
                                                       const DialogTemplate& dialogTemplate) {
    log_.push_back("modeless " + dialogTemplate.Name + " owner=" + OwnerText(owner));
    return std::make_unique<FakeModeless>(*this, dialogTemplate.Name);
}

std::unique_ptr<Printer> FakeHost::PrintSetup(Owner owner, std::string_view documentName) {
    const PrintSetupAnswer chosen =
        TakeAnswer<PrintSetupAnswer>("print setup", "print setup shown with no answer scripted");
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

int FakeHost::RunMainWindow(const MainWindowSpec& description, WindowClient&) {
    log_.push_back("main-window caption=\"" + description.Caption + "\" " +
                   std::to_string(description.X) + "," + std::to_string(description.Y) + " " +
                   std::to_string(description.Width) + "x" + std::to_string(description.Height));
    return 0;
}

std::unique_ptr<Printer> FakeHost::PdfFile(std::string_view path, PdfFileKind kind) {
    log_.push_back(std::string("pdf-file ") + (kind == PdfFileKind::Kept ? "kept" : "copy") +
                   " path=" + std::string(path));
    pdfFiles_.push_back(PdfFileWritten{std::string(path), kind, {}, false});
    return std::make_unique<FakePdfFile>(*this, pdfFiles_.size() - 1);
}

void FakeHost::EndProgram(int code) {
    log_.push_back("end-program " + std::to_string(code));
    throw ProgramEnded{code};
}

}  // namespace tw::fake
