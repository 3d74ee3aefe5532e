#include "app/InvoiceApp.h"

#include "app/InvoiceWindow.h"
#include "app/ShopFolder.h"
#include "datafiles/ShopLock.h"
#include "model/CurrentInvoice.h"
#include "printing/KeptCopyRecovery.h"

namespace tw {

int RunInvoiceApp(Host& host, const std::optional<std::string>& folder) {
    // Taken before any file is looked at or made: a second copy ends having touched nothing.
    ShopLock lock;
    switch (OpenShopFolder(host, folder, lock)) {
        case ShopOpening::Declined:
            return 0;
        case ShopOpening::InUse:
            return ShopInUseExitCode;
        case ShopOpening::Opened:
            break;
    }
    FinishInterruptedKeptCopies(host);
    CurrentInvoice invoice;  // empty, LogoVisible set
    InvoiceWindow window(host, invoice);
    return host.RunMainWindow(window.Description(), window);
}

}  // namespace tw
