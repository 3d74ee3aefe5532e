// Icon PRTICON of the "Printing" box, as an XPM source (32 x 32).
#pragma once

#include "platform/DialogTemplate.h"

namespace tw {

XpmPicture PrinterIconPicture();

}  // namespace tw
