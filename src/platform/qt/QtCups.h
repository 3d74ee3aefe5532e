// The few calls of libcups that the Qt printer makes, from libcups loaded the first time a
// document goes to a CUPS queue, so that a start of the program (the window, the books modes)
// does not load it and the TLS, Kerberos and Avahi libraries it brings. Not responsible for
// what the calls ask.
#pragma once

#include <cups/cups.h>

namespace tw::qt {

struct CupsCalls {
    decltype(&cupsAddOption) AddOption = nullptr;
    decltype(&cupsFreeOptions) FreeOptions = nullptr;
    decltype(&cupsGetOption) GetOption = nullptr;
    decltype(&cupsPrintFile) PrintFile = nullptr;
    decltype(&cupsLastErrorString) LastErrorString = nullptr;
    decltype(&cupsGetNamedDest) GetNamedDest = nullptr;
    decltype(&cupsFreeDests) FreeDests = nullptr;
};

// The calls, loaded on the first use and kept for the rest of the run; null when libcups
// cannot be loaded or lacks one of them.
const CupsCalls* Cups();

}  // namespace tw::qt
