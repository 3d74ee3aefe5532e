// The application: the shop in the working directory (or the folder named) opened and locked,
// the one invoice, the main window, and the message loop until the window is closed. Returns
// the program's exit code.
#pragma once

#include <optional>
#include <string>

#include "platform/Host.h"

namespace tw {

int RunInvoiceApp(Host& host, const std::optional<std::string>& folder = std::nullopt);

}  // namespace tw
