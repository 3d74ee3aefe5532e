// The message boxes of the program on QMessageBox: icon, OK or Yes/No with Yes the default,
// Y and N as answers, line breaks at "\r". Deciding who owns a box is the host's business.
#pragma once

#include <QWidget>
#include <string_view>

#include "platform/Host.h"

namespace tw::qt {

// Modal over `parent` (none: modal for the whole program). `systemModal` keeps the box above
// every other window, for the stop that ends the program.
MessageResult ShowMessageBox(QWidget* parent, std::string_view text, std::string_view caption,
                             MessageIcon icon, MessageButtons buttons, bool systemModal);

}  // namespace tw::qt
