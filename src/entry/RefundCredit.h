// "Re&fund Credit": money paid back out of an account's credit, never more than the credit;
// appended to the receivables journal on Yes only.
#pragma once

#include "model/CurrentInvoice.h"
#include "platform/Host.h"

namespace tw {

void RunRefundCredit(Host& host, CurrentInvoice& invoice);

}  // namespace tw
