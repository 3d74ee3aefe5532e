// "Enter &Invoice Date": the invoice's date line, offered as today's date and typed over; on a
// posted invoice only a box that says it is posted.
#pragma once

#include "model/CurrentInvoice.h"
#include "platform/Host.h"

namespace tw {

void RunInvoiceDate(Host& host, CurrentInvoice& invoice);

}  // namespace tw
