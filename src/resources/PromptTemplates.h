// The template of the one-line input dialog that asks for a number or a name.
#pragma once

#include "platform/DialogTemplate.h"

namespace tw {

const DialogTemplate& PromptTemplate();

}  // namespace tw
