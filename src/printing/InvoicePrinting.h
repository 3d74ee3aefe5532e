// "Print": the invoice page in copies, then, once every copy was printed, the offer to post it.
// A posted invoice prints again as it was posted, and is not offered again.
#pragma once

#include "logo/Logo.h"
#include "model/CurrentInvoice.h"
#include "platform/Host.h"

namespace tw {

void PrintInvoice(Host& host, CurrentInvoice& invoice, const Logo& logo);

// Advances the invoice number, then appends the record under the number just printed; at the
// largest number there is, says so and posts nothing (false).
bool PostInvoice(Host& host, const CurrentInvoice& invoice);

}  // namespace tw
