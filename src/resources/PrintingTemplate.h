// The template of the "Printing" status box (PRINT1).
#pragma once

#include "platform/DialogTemplate.h"

namespace tw {

const DialogTemplate& PrintingTemplate();

}  // namespace tw
