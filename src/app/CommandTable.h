// The main window's commands by number, in menu order. A number that is not in the table
// (such as the blank first item of "&Print") does nothing.
#pragma once

#include <span>

namespace tw {

class InvoiceWindow;

struct Command {
    int Number;
    const char* Name;
    void (InvoiceWindow::*Handler)();
};

std::span<const Command> CommandTable();

// The handler of `number`, or nullptr.
const Command* FindCommand(int number);

}  // namespace tw
