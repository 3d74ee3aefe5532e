/*
 * Builds the scripted answer to a dialog and puts any scripted answer into words for failure
 * messages. Each builder method appends one action and returns the same object, so calls chain and
 * their order is the order of the user's steps. Nothing is checked against a real dialog here.
 */
#include "platform/fake/FakeScript.h"

#include <gtest/gtest.h>

#include "platform/fake/FakeLog.h"

namespace tw::fake {

DialogAnswer::DialogAnswer(std::string templateName, std::optional<std::string> caption)
    : templateName_(std::move(templateName)), caption_(std::move(caption)) {}

DialogAnswer& DialogAnswer::Type(int id, std::string text) {
    actions_.push_back({DialogAction::Kind::Type, id, std::move(text)});
    return *this;
}
DialogAnswer& DialogAnswer::Type(std::string text) {
    // Zero means that TypingInto has not been called. ADD_FAILURE marks the test as failed but
    // doesn't stop it, so the action is still queued, with id 0.
    if (typedEditId_ == 0) {
        ADD_FAILURE() << "FakeHost: the answer for dialog " << templateName_ << " types \""
                      << Escaped(text) << "\" without naming the edit";
    }
    return Type(typedEditId_, std::move(text));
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
    // The index travels as decimal text, since an action's only number field holds the list's id:
    // Select(5, 2) stores Id 5 and Text "2".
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
    // Enter names no control, hence id 0; what it triggers depends on the focus when the action is
    // played.
    actions_.push_back({DialogAction::Kind::Enter, 0, {}});
    return *this;
}

std::string DescribeScripted(const Scripted& s) {
    if (auto* dialog = std::get_if<DialogAnswer>(&s)) {
        return "dialog " + dialog->TemplateName() +
               (dialog->Caption() ? " caption=\"" + Escaped(*dialog->Caption()) + "\"" : "");
    }
    if (auto* message = std::get_if<MessageAnswer>(&s)) {
        return "message text=\"" + Escaped(message->Text()) + "\" answered " +
               ResultText(message->Result());
    }
    // The two other kinds have returned by now, so std::get finds the alternative it asks for. A
    // missing copy count means the setup was cancelled; Copies(2) reads "print-setup 2".
    const auto& print = std::get<PrintSetupAnswer>(s);
    return print.CopyCount() ? "print-setup " + std::to_string(*print.CopyCount())
                             : std::string("print-setup cancel");
}

}  // namespace tw::fake
