// The shape of a menu bar: pop-ups, items with their command numbers, separators, and items
// shown as pictures. Data only; a backend builds the real menu.
#pragma once

#include <string>
#include <vector>

#include "platform/DialogTemplate.h"

namespace tw {

struct MenuItem {
    bool Separator = false;
    std::string Text;  // "&" marks the mnemonic; "\t" separates a shortcut text
    int Command = 0;
    XpmPicture Picture = nullptr;  // shown instead of Text; Text stays its accessible name
};

struct MenuPopup {
    std::string Text;
    std::vector<MenuItem> Items;
};

struct MenuTemplate {
    int Id = 0;
    std::vector<MenuPopup> Popups;
};

}  // namespace tw
