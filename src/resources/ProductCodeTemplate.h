// The template of the new-product-code dialog (PRODUCTCODE).
#pragma once

#include "platform/DialogTemplate.h"

namespace tw {

const DialogTemplate& ProductCodeTemplate();

}  // namespace tw
