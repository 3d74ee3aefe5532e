// "Print": the invoice page in copies, then, once every copy was printed, the offer to post it.
// A posted invoice prints again as it was posted, and is not offered again. Posting itself is
// datafiles/PostInvoice.h; this keeps the copy of what was posted.
#pragma once

#include "logo/Logo.h"
#include "model/CurrentInvoice.h"
#include "platform/Host.h"

namespace tw {

void PrintInvoice(Host& host, CurrentInvoice& invoice, const Logo& logo);

}  // namespace tw
