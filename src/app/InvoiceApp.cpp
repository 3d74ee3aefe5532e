#include "app/InvoiceApp.h"

#include <string>

#include "app/InvoiceWindow.h"
#include "datafiles/ShopLock.h"
#include "model/CurrentInvoice.h"

namespace tw {

namespace {

// "In use" is what error 5 stands for.
constexpr int ShopInUseExitCode = 5;

}  // namespace

int RunInvoiceApp(Host& host) {
    // Taken before any file is looked at: a second copy ends having touched nothing.
    ShopLock lock;
    if (!lock.Acquire()) {
        host.MessageBox(Owner::None(),
                        "This shop is already open in another window:\r" + ShopLock::FolderName(),
                        "Shop in use", MessageIcon::Stop, MessageButtons::Ok);
        return ShopInUseExitCode;
    }
    CurrentInvoice invoice;  // empty, LogoVisible set
    InvoiceWindow window(host, invoice);
    return host.RunMainWindow(window.Description(), window);
}

}  // namespace tw
