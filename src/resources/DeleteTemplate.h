// The template of the delete dialog (DELETE).
#pragma once

#include "platform/DialogTemplate.h"

namespace tw {

const DialogTemplate& DeleteTemplate();

}  // namespace tw
