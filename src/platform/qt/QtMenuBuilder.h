// Builds the main window's menu bar from a menu template. Items shown as pictures keep their
// text for the accessibility tree and keyboard mnemonics; a "\t" shortcut text is only shown,
// never bound to a key. What a command does is the caller's business.
#pragma once

#include <QMenuBar>
#include <functional>

#include "platform/MenuTemplate.h"

namespace tw::qt {

// Fills `bar`; choosing an item calls `onCommand` with its number.
void BuildMenuBar(QMenuBar& bar, const MenuTemplate& menu, std::function<void(int)> onCommand);

// The property that marks an action shown as a picture; its value is the QPixmap.
inline constexpr const char* PicturePropertyName = "twPicture";

}  // namespace tw::qt
