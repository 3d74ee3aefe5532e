// The frame every print job shares: print setup, the "Printing" box, the wait cursor, one
// document per copy (at least one), the beep when the box goes, and the message when a
// document did not reach the printer or when the printer holds what it took.
#pragma once

#include <functional>
#include <string_view>

#include "platform/Host.h"

namespace tw {

// `body` prints one copy's pages (StartPage ... EndPage) into a started document named
// `documentName` ("Invoice 41"; its jobs and files carry that name).
// Returns true when every copy was printed (a paused printer has taken them all, and a message
// box has said that they print once it is resumed); false when print setup was cancelled
// (nothing printed, nothing shown) or when a copy failed: then the copies after it are not
// tried, and the failure has been shown in a message box once the Printing box has gone.
bool RunPrintJob(Host& host, std::string_view documentName,
                 const std::function<void(Printer&)>& body);

}  // namespace tw
