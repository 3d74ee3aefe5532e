/*
 * Ties the status box's time on screen to the object's lifetime.
 */
#include "printing/PrintingDialog.h"

#include "resources/PrintingTemplate.h"

namespace tw {

PrintingDialog::PrintingDialog(Host& host)
    : host_(host), window_(host.ShowModeless(Owner::MainWindow(), PrintingTemplate())) {}

PrintingDialog::~PrintingDialog() {
    // Left to member destruction, the box would go only after the beep.
    window_.reset();
    host_.Beep();
}

}  // namespace tw
