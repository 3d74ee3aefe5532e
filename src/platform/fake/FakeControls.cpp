/*
 * Keeps a dialog's controls as plain values in a map keyed by id, beside a list of ids in template
 * order for the log line. The constructor fills both; afterwards the program's calls and the
 * scripted user's actions change the same entries, so each side reads what the other left. At
 * looks an id up and, when the dialog lacks it, fails the running test and throws. SetRules has to
 * come before EndDialog can be called, as the rules pointer starts null.
 */
#include "platform/fake/FakeControls.h"

#include <gtest/gtest.h>

#include "platform/fake/FakeHost.h"
#include "platform/fake/FakeLog.h"
#include "platform/fake/FakeScript.h"

namespace tw::fake {

FakeControls::FakeControls(FakeHost& host, const DialogTemplate& dialogTemplate)
    : host_(host), template_(dialogTemplate), caption_(dialogTemplate.WindowText) {
    for (const ControlTemplate& control : dialogTemplate.Controls) {
        // Zero stands for no tab stop found yet, so the first fitting control with a non-zero id
        // keeps the focus.
        if (focused_ == 0 && (control.Flags & TabStop) && control.Kind != ControlKind::Static &&
            control.Kind != ControlKind::Shade && control.Kind != ControlKind::Icon) {
            focused_ = control.Id;
        }
        // A repeated id keeps the first control's entry: ids 5, 7, 5 give two entries, in the
        // order 5, 7.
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

std::string FakeControls::GetText(int id, int maxChars) {
    FakeControl& control = At(id);
    // The constructor stores template text unchanged, so an edit's text goes through EditLine on
    // reading too, not only in SetText and Type.
    std::string text = control.Kind == ControlKind::Edit
                           ? EditLine(control.Text, control.OwnCharacterCheck)
                           : control.Text;
    if (maxChars >= 0 && static_cast<int>(text.size()) > maxChars)
        text.resize(maxChars);
    return text;
}

void FakeControls::SetText(int id, std::string_view text) {
    FakeControl& control = At(id);
    control.Text = control.Kind == ControlKind::Edit ? EditLine(text, control.OwnCharacterCheck)
                                                     : std::string(text);
}

void FakeControls::SelectAllAndFocus(int id) {
    At(id);
    focused_ = id;
    host_.AddLog("focus " + std::to_string(id) + " all-selected");
}

void FakeControls::ListClear(int id) {
    At(id).Items.clear();
    At(id).Selected = -1;
}

void FakeControls::ListDeleteAt(int id, int index) {
    FakeControl& list = ListWithEntry(id, index);
    list.Items.erase(list.Items.begin() + index);
    // Nothing is selected after a deletion, as on the real backend.
    list.Selected = -1;
}

void FakeControls::Type(int id, const std::string& text) {
    FakeControl& control = At(id);
    if (control.Kind != ControlKind::Edit)
        Fail("control " + std::to_string(id) + " is no edit");
    focused_ = id;
    // Typed or pasted text is taken as a single-line edit takes it.
    std::string typed = EditLine(text, control.OwnCharacterCheck);
    // Counted after EditLine, so only the characters it kept use up the limit: with 3, "12345"
    // becomes "123". SetText does not apply the limit.
    if (control.Limit >= 0 && static_cast<int>(typed.size()) > control.Limit) {
        typed.resize(control.Limit);
    }
    control.Text = typed;
}

void FakeControls::Check(int id) {
    // Fails for an unknown id, which also guarantees that the search below ends, as stored ids
    // come from the template.
    At(id);
    std::size_t index = 0;
    while (template_.Controls[index].Id != id) ++index;
    std::size_t first = index;
    // Steps back to the run's start: with radio buttons 10 (Group), 11 and 12, checking 12 stops
    // at 10, whose Group flag begins the run.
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

void FakeControls::Select(int id, int index) {
    FakeControl& list = At(id);
    if (index < 0 || index >= static_cast<int>(list.Items.size())) {
        Fail("list " + std::to_string(id) + " has no entry " + std::to_string(index) +
             " to select (it has " + std::to_string(list.Items.size()) + ")");
    }
    list.Selected = index;
}

std::string FakeControls::Describe() const {
    std::string text;
    for (int id : order_) {
        const FakeControl& control = controls_.at(id);
        if (control.Kind == ControlKind::Edit || control.Kind == ControlKind::Static) {
            // An empty static is left out, while an empty edit still shows, as 7="".
            if (control.Kind == ControlKind::Static && control.Text.empty())
                continue;
            text += " " + std::to_string(id) + "=\"" + Escaped(control.Text) + "\"";
            if (control.Limit >= 0)
                text += "/" + std::to_string(control.Limit);
        }
    }
    return text;
}

FakeControl& FakeControls::At(int id) {
    // Uses find because operator[] would quietly create a control for a mistyped id.
    auto found = controls_.find(id);
    if (found == controls_.end()) {
        Fail("dialog " + template_.Name + " has no control " + std::to_string(id));
    }
    return found->second;
}

FakeControl& FakeControls::ListWithEntry(int id, int index) {
    FakeControl& list = At(id);
    if (index < 0 || index >= static_cast<int>(list.Items.size())) {
        Fail("list " + std::to_string(id) + " has no entry " + std::to_string(index));
    }
    return list;
}

void FakeControls::Fail(const std::string& what) {
    // ADD_FAILURE only records the failure and goes on; the throw is what keeps callers from
    // running past a failed check.
    ADD_FAILURE() << "FakeHost: " << what;
    throw UnexpectedByScript(what);
}

}  // namespace tw::fake
