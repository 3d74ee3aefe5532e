// The one-line prompt every entry command asks through: caption, prompt, the caller's text
// and its capacity (the edit takes capacity - 1 characters). Validates nothing.
#pragma once

#include <string>
#include <string_view>

#include "platform/Host.h"

namespace tw {

// 1 (OK: `text` replaced by what was typed) or 2 (Cancel: `text` unchanged).
int RunPrompt(Host& host, std::string_view caption, std::string_view prompt, std::string& text,
              int capacity);

}  // namespace tw
