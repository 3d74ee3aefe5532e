// "Apply &Credit": an account's credit (an overpayment, a payment in advance, a return) applied
// to its open invoices as a payment is, and appended to the receivables journal on Yes only.
#pragma once

#include "model/CurrentInvoice.h"
#include "platform/Host.h"

namespace tw {

void RunApplyCredit(Host& host, CurrentInvoice& invoice);

}  // namespace tw
