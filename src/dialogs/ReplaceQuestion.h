// The question both maintenance dialogs ask before a stored record is replaced by a new one
// with the same key. Not responsible for the replacing itself.
#pragma once

#include <string_view>

#include "platform/Host.h"

namespace tw {

// True when the user answers Yes. The key is the caption.
bool AskReplaceExisting(Host& host, Owner owner, std::string_view key);

}  // namespace tw
