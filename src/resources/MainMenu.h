// Menu 1100 of the main window as data: its four pop-ups, items and command numbers.
#pragma once

#include "platform/MenuTemplate.h"

namespace tw {

const MenuTemplate& MainMenuTemplate();

}  // namespace tw
