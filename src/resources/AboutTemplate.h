// The template of the About box (ABOUT).
#pragma once

#include "platform/DialogTemplate.h"

namespace tw {

const DialogTemplate& AboutTemplate();

}  // namespace tw
