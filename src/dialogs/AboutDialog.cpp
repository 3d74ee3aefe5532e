/*
 * Shows the fixed About template modally over the main window, with a dialog object that lasts for
 * that call.
 */
#include "dialogs/AboutDialog.h"

#include "resources/AboutTemplate.h"

namespace tw {

namespace {

class AboutDialog : public Dialog {
public:
    const DialogTemplate& Template() const override { return AboutTemplate(); }
};

}  // namespace

void RunAbout(Host& host) {
    AboutDialog dialog;
    host.RunModal(Owner::MainWindow(), dialog);
}

}  // namespace tw
