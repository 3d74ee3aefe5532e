// The About box: the ABOUT template, ended by its OK button, Enter or Escape. Takes no input.
#pragma once

#include "platform/Host.h"

namespace tw {

void RunAbout(Host& host);

}  // namespace tw
