#include "dialogs/NewCode.h"

#include "dialogs/ProductDialog.h"

namespace tw {

void RunNewCode(Host& host) {
    // The dialog's OK does all the work; how it ended tells nothing more.
    ProductDialog dialog(host);
    host.RunModal(Owner::MainWindow(), dialog);
}

}  // namespace tw
