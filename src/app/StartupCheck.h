// The start-up steps that look at the shop directory before the main window is shown: the
// stored tax rate, the check that names missing files and offers to quit, and the check that
// the stored rate is a rate.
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

// With TaxRate read at start-up: a rate outside 0 to below 1 (a percentage typed as 8.25, say)
// is named in a message, so that no invoice is taxed with it unseen.
void CheckStoredTaxRate(Host& host, const CurrentInvoice& invoice);

}  // namespace tw
