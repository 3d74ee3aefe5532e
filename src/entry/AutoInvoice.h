// "&Start Auto Invoice": an invoice composed from the catalogue, line by line, until the user
// says no more or the invoice is full. The steps it shares with the manual invoice are in
// EntrySteps.
#pragma once

#include "model/CurrentInvoice.h"
#include "platform/Host.h"

namespace tw {

void RunAutoInvoice(Host& host, CurrentInvoice& invoice);

}  // namespace tw
