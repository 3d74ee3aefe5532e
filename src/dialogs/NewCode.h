// "&New Code": the product-code dialog, whose OK stores the product itself.
#pragma once

#include "platform/Host.h"

namespace tw {

void RunNewCode(Host& host);

}  // namespace tw
