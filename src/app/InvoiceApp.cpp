#include "app/InvoiceApp.h"

#include "app/InvoiceWindow.h"
#include "model/CurrentInvoice.h"

namespace tw {

int RunInvoiceApp(Host& host) {
    CurrentInvoice invoice;  // empty, LogoVisible set
    InvoiceWindow window(host, invoice);
    return host.RunMainWindow(window.Description(), window);
}

}  // namespace tw
