// "&Record Payment": money received from an account, with its date, method and reference,
// applied to the account's open invoices (oldest due first, or invoice by invoice), the rest
// kept as the account's credit; appended to the receivables journal on the last Yes only.
#pragma once

#include "model/CurrentInvoice.h"
#include "platform/Host.h"

namespace tw {

void RunRecordPayment(Host& host, CurrentInvoice& invoice);

}  // namespace tw
