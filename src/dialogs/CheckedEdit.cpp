/*
 * Checks an edit's text character by character and, on the first disallowed one, warns the user
 * and returns to that edit.
 */
#include "dialogs/CheckedEdit.h"

#include <algorithm>
#include <limits>
#include <string>

namespace tw {

bool IsAllowedAccountCharacter(char c) {
    const unsigned char code = static_cast<unsigned char>(c);
    // In ASCII ',' to '9' is 14 characters, which with the space and 52 letters makes 67.
    return code == ' ' || (code >= ',' && code <= '9') || (code >= 'A' && code <= 'Z') ||
           (code >= 'a' && code <= 'z');
}

bool CheckedEdit::CanClose(Host& host, Controls& controls) const {
    const std::string text = controls.GetText(Id, std::numeric_limits<int>::max());
    // An empty text passes.
    if (std::all_of(text.begin(), text.end(), IsAllowedAccountCharacter))
        return true;
    host.MessageBox(Owner::Edit(Id), "Invalid character", "Data error", MessageIcon::Warning,
                    MessageButtons::Ok);
    controls.SelectAllAndFocus(Id);
    return false;
}

}  // namespace tw
