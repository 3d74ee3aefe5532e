// Posting an invoice: the number handed out and the record appended to the invoice database,
// as one step of the shop's data. Not responsible for what printing does around it (finishing
// a kept copy an earlier posting was cut off in, keeping the copy of this one:
// printing/InvoicePrinting.h).
#pragma once

#include "model/CurrentInvoice.h"
#include "platform/Host.h"

namespace tw {

// Advances the invoice number, then appends the record under the number just printed; at the
// largest number there is, says so and posts nothing (false).
bool PostInvoice(Host& host, const CurrentInvoice& invoice);

}  // namespace tw
