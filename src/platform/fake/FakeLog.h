// The words of the test host's log: how an owner, an icon, an answer and a shown text are
// written in its lines, so that a test compares them as plain strings.
#pragma once

#include <string>
#include <string_view>

#include "platform/Host.h"

namespace tw::fake {

// "\r" and control characters escaped, for log lines.
std::string Escaped(std::string_view text);

// "none", "system-modal", "window", "dialog" or "edit:<id>".
std::string OwnerText(Owner owner);
// "stop", "question", "warning" or "information".
std::string IconText(MessageIcon icon);
// "ok", "yes" or "no".
std::string ResultText(MessageResult result);

}  // namespace tw::fake
