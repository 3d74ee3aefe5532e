/*
 * Turns button presses and list changes into calls on the dialog. Start, Press and each delivery
 * hold an Answering, whose count keeps list notifications queued until the outermost call returns;
 * its destructor then delivers them. Once End has set ended_, Press and NoteSelectionChange do
 * nothing and the queue stays empty.
 */
#include "platform/DialogRules.h"

#include <algorithm>

namespace tw {

// Marks a command being answered; when the outermost answer returns, notifications that
// came due meanwhile are delivered.
class DialogRules::Answering {
public:
    explicit Answering(DialogRules& rules) : rules_(rules) { ++rules_.answering_; }
    ~Answering() {
        if (--rules_.answering_ == 0 && !rules_.pendingLists_.empty())
            rules_.DeliverNotifications();
    }
    Answering(const Answering&) = delete;
    Answering& operator=(const Answering&) = delete;

private:
    DialogRules& rules_;
};

void DialogRules::Start() {
    Answering answering(*this);
    dialog_.OnInit(controls_);
}

void DialogRules::Press(int id) {
    if (ended_)
        return;
    Answering answering(*this);
    const bool handled = dialog_.OnCommand(id, Notify::Clicked, controls_);
    // OnCommand may end the dialog and still return false, so ended_ is read again before the
    // default answer.
    if (handled || ended_)
        return;
    if (id == IdOk) {
        if (dialog_.CanClose(controls_))
            controls_.EndDialog(IdOk);  // the backend closes its window and calls End
    } else if (id == IdCancel) {
        controls_.EndDialog(IdCancel);
    }
}

int DialogRules::EnterTarget(int focusedId) const {
    const DialogTemplate& dialogTemplate = dialog_.Template();
    for (const ControlTemplate& control : dialogTemplate.Controls) {
        const bool button =
            control.Kind == ControlKind::PushButton || control.Kind == ControlKind::FaceButton;
        if (button && control.Id == focusedId)
            return focusedId;
    }
    // No button has the focus, so the first control flagged DefaultButton wins.
    for (const ControlTemplate& control : dialogTemplate.Controls) {
        if ((control.Flags & DefaultButton) != 0)
            return control.Id;
    }
    return IdOk;
}

void DialogRules::PressEnter(int focusedId) {
    Press(EnterTarget(focusedId));
}

bool DialogRules::NoteSelectionChange(int id) {
    if (ended_)
        return false;
    // Only the change that fills an empty queue asks for a delivery: changes of lists 5, 7, 5
    // return true, false, false and queue 5, 7.
    const bool first = pendingLists_.empty();
    if (std::find(pendingLists_.begin(), pendingLists_.end(), id) == pendingLists_.end())
        pendingLists_.push_back(id);
    return first;
}

void DialogRules::DeliverNotifications() {
    if (answering_ > 0)
        return;  // the answer's end delivers them
    while (!pendingLists_.empty() && !ended_) {
        const int id = pendingLists_.front();
        // Removed before the call, so that a new change of the same list during the answer is
        // queued again.
        pendingLists_.erase(pendingLists_.begin());
        Answering answering(*this);
        dialog_.OnCommand(id, Notify::SelectionChanged, controls_);
    }
    pendingLists_.clear();
}

void DialogRules::End(int result) {
    ended_ = true;
    result_ = result;
    pendingLists_.clear();
}

}  // namespace tw
