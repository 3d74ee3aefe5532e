// How a modal template dialog answers the user, once for every backend: which buttons OK,
// Cancel and Enter press, when the dialog is asked CanClose, when it hears of a list's new
// selection, and that nothing reaches it once it has ended. A backend turns the user's
// clicks and keys into the calls below and implements Controls::EndDialog through End; it
// keeps only what is its own (widgets, a loop, telling the program's list changes from the
// user's: a change made through Controls is never reported).
#pragma once

#include <vector>

#include "platform/Dialog.h"

namespace tw {

class DialogRules {
public:
    DialogRules(Dialog& dialog, Controls& controls) : dialog_(dialog), controls_(controls) {}
    DialogRules(const DialogRules&) = delete;
    DialogRules& operator=(const DialogRules&) = delete;

    // OnInit, once the controls exist. The dialog may end already here.
    void Start();

    // The user pressed button `id` (or clicked radio button `id`):
    //  - OK (1): OnCommand(1); unless that handled it or ended the dialog, CanClose, and on
    //    true the dialog ends with 1.
    //  - Cancel (2, also Escape and the close box): OnCommand(2); unless that handled it or
    //    ended the dialog, it ends with 2.
    //  - any other: OnCommand(id).
    void Press(int id);
    void PressEscape() { Press(IdCancel); }
    // Enter presses the focused push button, else the template's default button, else OK.
    // `focusedId` is the id of the control that has the keyboard focus (any value if none).
    void PressEnter(int focusedId);
    int EnterTarget(int focusedId) const;

    // The user changed the selection of list `id`. The dialog hears of it once the change is
    // complete, from the backend's loop: the backend calls DeliverNotifications when its loop
    // next comes round, and must arrange that whenever this returns true. Changes before that
    // make one notification per list; one that comes due while the dialog is answering a
    // command waits until that answer returns.
    bool NoteSelectionChange(int id);
    void DeliverNotifications();

    // The backend's Controls::EndDialog calls this (the rules end a dialog through
    // Controls::EndDialog, so the backend can close its window): from here on nothing more
    // reaches the dialog.
    void End(int result);
    bool Ended() const { return ended_; }
    int Result() const { return result_; }

private:
    class Answering;

    Dialog& dialog_;
    Controls& controls_;
    bool ended_ = false;
    int result_ = IdCancel;
    int answering_ = 0;
    std::vector<int> pendingLists_;  // in the order the user changed them
};

}  // namespace tw
