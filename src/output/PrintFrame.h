// The frame every print job shares: print setup, the "Printing" box, the wait cursor, one
// document per copy (at least one), the beep when the box goes, and the message when a
// document did not reach the printer.
#pragma once

#include <functional>

#include "platform/Host.h"

namespace tw {

// `body` prints one copy's pages (StartPage ... EndPage) into a started document.
// Returns true when every copy was printed; false when print setup was cancelled (nothing
// printed, nothing shown) or when a copy failed: then the copies after it are not tried, and
// the failure has been shown in a message box once the Printing box has gone.
bool RunPrintJob(Host& host, const std::function<void(Printer&)>& body);

}  // namespace tw
