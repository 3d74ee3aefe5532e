// The two start-up steps that look at the shop directory before the main window is shown:
// the stored tax rate, and the check that names missing files and offers to quit.
// Not responsible for the logo, which the window loads between the two.
#pragma once

#include "model/CurrentInvoice.h"
#include "platform/Host.h"

namespace tw {

// TaxRate from "win_f5.pas" when the directory holds it (any case, any kind of entry),
// otherwise 0.
void ReadTaxRateAtStartup(Host& host, CurrentInvoice& invoice);

// Names every missing file in one message with Yes and No; Yes ends the program with 0.
void CheckStartupFiles(Host& host);

}  // namespace tw
