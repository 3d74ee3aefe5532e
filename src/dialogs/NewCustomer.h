// "New &Customer": the new-account dialog, then the customer appended, or replaced after
// asking when the account number is already on file.
#pragma once

#include "platform/Host.h"

namespace tw {

void RunNewCustomer(Host& host);

}  // namespace tw
