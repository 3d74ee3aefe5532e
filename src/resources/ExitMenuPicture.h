// Menu bitmap 1103, the picture of the exit item, as an XPM source (140 x 34).
#pragma once

#include "platform/DialogTemplate.h"

namespace tw {

XpmPicture ExitMenuPicture();

}  // namespace tw
