// Icon A1901, the program's own, as an XPM source (32 x 32).
#pragma once

#include "platform/DialogTemplate.h"

namespace tw {

XpmPicture ProgramIconPicture();

}  // namespace tw
