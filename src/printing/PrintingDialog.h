// The "Printing" status box shown over the main window while copies print: template PRINT1,
// no buttons, no input. Its end is heard: destroying it sounds the default beep.
// Not responsible for the printing itself (see PrintJob).
#pragma once

#include <memory>

#include "platform/Dialog.h"
#include "platform/Host.h"

namespace tw {

class PrintingDialog {
public:
    // Created as a modeless window of the main window and shown in its normal state.
    explicit PrintingDialog(Host& host);
    // Destroys the box, then beeps.
    ~PrintingDialog();
    PrintingDialog(const PrintingDialog&) = delete;
    PrintingDialog& operator=(const PrintingDialog&) = delete;

private:
    Host& host_;
    std::unique_ptr<ModelessDialog> window_;
};

}  // namespace tw
