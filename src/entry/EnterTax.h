// "&Enter Tax": the tax rate, offered as stored, typed over, stored in its file and used for the
// lines that follow; a text that is not a rate from 0 to below 1 is refused and changes nothing.
#pragma once

#include "model/CurrentInvoice.h"
#include "platform/Host.h"

namespace tw {

void RunEnterTax(Host& host, CurrentInvoice& invoice);

}  // namespace tw
