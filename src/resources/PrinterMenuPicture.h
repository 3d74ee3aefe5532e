// Menu bitmap 1102, the picture of the "Print" item, as an XPM source (40 x 40).
#pragma once

#include "platform/DialogTemplate.h"

namespace tw {

XpmPicture PrinterMenuPicture();

}  // namespace tw
