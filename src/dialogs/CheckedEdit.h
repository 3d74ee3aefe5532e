// One edit of the new-account dialog that refuses to let its dialog close while its text holds
// a character outside the 67 allowed ones. It checks only when asked (on OK), never while the
// user types; the length limit is the dialog's business.
#pragma once

#include "platform/Host.h"

namespace tw {

// Space, ", - . /", the digits and the letters A to Z and a to z.
bool IsAllowedAccountCharacter(char c);

class CheckedEdit {
public:
    explicit CheckedEdit(int id) : Id(id) {}

    // True when the text may be accepted. On false the user has been told, and the edit's text
    // is selected and focused so that typing replaces it.
    bool CanClose(Host& host, Controls& controls) const;

    int Id;
};

}  // namespace tw
