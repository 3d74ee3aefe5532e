// What a test scripts for the test host: the answers to the next dialog, message box or print
// setup, taken in order, and what a test sees when the program does something the script did
// not foresee.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/Host.h"

namespace tw::fake {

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
    // Into the edit named by TypingInto.
    DialogAnswer& Type(std::string text);
    // Names the edit that Type(text) types into, for a dialog with one edit the user answers.
    DialogAnswer& TypingInto(int editId) {
        typedEditId_ = editId;
        return *this;
    }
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
    int typedEditId_ = 0;  // none named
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

inline DialogAnswer DialogNamed(std::string templateName) {
    return DialogAnswer(std::move(templateName));
}
inline MessageAnswer Message(std::string text) {
    return MessageAnswer(std::move(text));
}

// One answer of the script, of whichever kind.
using Scripted = std::variant<DialogAnswer, MessageAnswer, PrintSetupAnswer>;

// A scripted answer as a line of text, for a test's failure message.
std::string DescribeScripted(const Scripted& scripted);

// Thrown (after the failure is reported) when the program does something the script did not
// foresee, so that the program stops there.
struct UnexpectedByScript : std::logic_error {
    using std::logic_error::logic_error;
};

}  // namespace tw::fake
