// The controls of one dialog the test host runs: texts, limits, checks, lists and the keyboard
// focus kept as plain values, changed by the program through `Controls` and by the script
// through the user's side (typing, checking, selecting).
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Dialog.h"
#include "platform/DialogRules.h"
#include "platform/DialogTemplate.h"

namespace tw::fake {

class FakeHost;

// One control's state.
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
    // The controls of `dialogTemplate`, with their template texts; the focus on the first tab
    // stop. Logs focus changes the program makes on `host`.
    FakeControls(FakeHost& host, const DialogTemplate& dialogTemplate);

    void SetCaption(std::string_view text) override { caption_ = std::string(text); }
    std::string GetText(int id, int maxChars) override;
    void SetText(int id, std::string_view text) override;
    void LimitText(int id, int maxChars) override { At(id).Limit = maxChars; }
    void SelectAllAndFocus(int id) override;
    CheckState GetCheck(int id) override { return At(id).Check; }
    void ListClear(int id) override;
    void ListAppend(int id, std::string_view text) override { At(id).Items.emplace_back(text); }
    int ListSelectedIndex(int id) override { return At(id).Selected; }
    std::string ListTextAt(int id, int index) override {
        return ListWithEntry(id, index).Items[index];
    }
    void ListDeleteAt(int id, int index) override;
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
    void Type(int id, const std::string& text);
    // An automatic radio button clears the others of its run of radio buttons.
    void Check(int id);
    void Select(int id, int index);

    // The edits' and statics' texts (with their limits) as ` id="text"/limit`, in template
    // order, for the dialog's log line.
    std::string Describe() const;

private:
    FakeControl& At(int id);
    FakeControl& ListWithEntry(int id, int index);
    [[noreturn]] void Fail(const std::string& what);

    FakeHost& host_;
    const DialogTemplate& template_;
    std::string caption_;
    std::map<int, FakeControl> controls_;
    std::vector<int> order_;
    DialogRules* rules_ = nullptr;
    int focused_ = 0;
};

}  // namespace tw::fake
