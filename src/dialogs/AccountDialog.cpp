#include "dialogs/AccountDialog.h"

#include "resources/Resources.h"

namespace tw {

namespace {
constexpr int AccountTextLimit = 50;
}

AccountDialog::AccountDialog(Host& host) : host_(host) {}

const DialogTemplate& AccountDialog::Template() const {
    return NewAccountTemplate();
}

void AccountDialog::OnInit(Controls& controls) {
    // Nothing carries over from an earlier opening.
    for (const CheckedEdit& edit : edits_) {
        controls.SetText(edit.Id, "");
        controls.LimitText(edit.Id, AccountTextLimit);
    }
}

bool AccountDialog::CanClose(Controls& controls) {
    for (const CheckedEdit& edit : edits_) {
        if (!edit.CanClose(host_, controls))
            return false;
    }
    entered_.AccountNumber = controls.GetText(101, AccountTextLimit);
    entered_.CompanyName = controls.GetText(102, AccountTextLimit);
    entered_.POBox = controls.GetText(103, AccountTextLimit);
    entered_.Address = controls.GetText(104, AccountTextLimit);
    entered_.CityStateZip = controls.GetText(105, AccountTextLimit);
    return true;
}

}  // namespace tw
