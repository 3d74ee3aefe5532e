// "&Void": a record of the receivables journal cancelled by a new record naming its number
// (a payment with its allocations, a posting, a void itself); never a rewrite. What a void
// would leave impossible is refused, naming the records to void first.
#pragma once

#include "platform/Host.h"

namespace tw {

void RunVoidRecord(Host& host);

}  // namespace tw
