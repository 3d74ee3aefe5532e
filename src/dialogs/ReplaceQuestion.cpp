/*
 * Turns a Yes/No box into a bool; any result other than Yes counts as a refusal.
 */
#include "dialogs/ReplaceQuestion.h"

namespace tw {

bool AskReplaceExisting(Host& host, Owner owner, std::string_view key) {
    return host.MessageBox(owner, "This number allready exists!\rReplace with new setup?", key,
                           MessageIcon::Question, MessageButtons::YesNo) == MessageResult::Yes;
}

}  // namespace tw
