// The application: the lock on the shop in the working directory, the one invoice, the main
// window, and the message loop until the window is closed. Returns the program's exit code.
#pragma once

#include "platform/Host.h"

namespace tw {

int RunInvoiceApp(Host& host);

}  // namespace tw
