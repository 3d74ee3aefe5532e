// The frame every print job shares: print setup, the "Printing" box, the wait cursor, one
// document per copy (at least one), the beep when the box goes.
#pragma once

#include <functional>

#include "platform/Host.h"

namespace tw {

// `body` prints one copy's pages (StartPage ... EndPage) into a started document.
// Returns false when print setup was cancelled and nothing was printed.
bool RunPrintJob(Host& host, const std::function<void(Printer&)>& body);

}  // namespace tw
