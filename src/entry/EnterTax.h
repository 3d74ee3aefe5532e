// "&Enter Tax": the tax rate typed, stored in its file and used for the lines that follow.
#pragma once

#include "model/CurrentInvoice.h"
#include "platform/Host.h"

namespace tw {

void RunEnterTax(Host& host, CurrentInvoice& invoice);

}  // namespace tw
