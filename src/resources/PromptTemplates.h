// The templates of the one-line input dialog: 32517, the one shown, and 32514 of the same
// shape with standard controls.
#pragma once

#include "platform/DialogTemplate.h"

namespace tw {

const DialogTemplate& PromptTemplate();          // 32517
const DialogTemplate& PromptStandardTemplate();  // 32514

}  // namespace tw
