// "&Write Off": the open balance of one invoice given up, with a reason (a debt that will not
// be paid, a difference of a few cents); appended to the receivables journal on Yes only.
#pragma once

#include "model/CurrentInvoice.h"
#include "platform/Host.h"

namespace tw {

void RunWriteOff(Host& host, CurrentInvoice& invoice);

}  // namespace tw
