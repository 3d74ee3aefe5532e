// The template of the new-customer dialog (NEWACCOUNT).
#pragma once

#include "platform/DialogTemplate.h"

namespace tw {

const DialogTemplate& NewAccountTemplate();

}  // namespace tw
