// "S&tart Manual Invoice": an invoice whose lines the user types whole (code, description,
// price, quantity, taxable), with the steps it shares with the catalogue invoice from EntrySteps.
#pragma once

#include "model/CurrentInvoice.h"
#include "platform/Host.h"

namespace tw {

void RunManualInvoice(Host& host, CurrentInvoice& invoice);

}  // namespace tw
