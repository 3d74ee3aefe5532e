// The maintenance commands: a new customer, a new product code, the delete dialog.
#pragma once

#include "platform/Host.h"

namespace tw {

void RunNewCustomer(Host& host);  // "New &Customer"
void RunNewCode(Host& host);      // "&New Code"
void RunDelete(Host& host);       // "&Delete"

}  // namespace tw
