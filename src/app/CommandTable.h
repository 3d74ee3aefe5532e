// The main window's commands by number, in menu order, each with the function that carries it
// out. A number that is not in the table (such as the blank first item of "&Print") does nothing.
#pragma once

#include <span>

#include "logo/Logo.h"
#include "model/CurrentInvoice.h"
#include "platform/Host.h"

namespace tw {

struct Command {
    int Number;
    // Calls the command's function with those of the window's host, invoice and logo it takes.
    void (*Run)(Host& host, CurrentInvoice& invoice, Logo& logo);
};

std::span<const Command> CommandTable();

// The command of `number`, or nullptr.
const Command* FindCommand(int number);

}  // namespace tw
