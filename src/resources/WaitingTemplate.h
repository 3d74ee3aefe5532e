// The template of the "Waiting" status box (WAIT1), shown while a window waits for a check or
// an export to finish reading its shop.
#pragma once

#include "platform/DialogTemplate.h"

namespace tw {

const DialogTemplate& WaitingTemplate();

}  // namespace tw
