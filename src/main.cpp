// Wires the real Qt host to the application and runs it.
#include "app/InvoiceApp.h"
#include "platform/qt/QtHost.h"

int main(int argc, char** argv) {
    tw::QtHost host(argc, argv);
    return tw::RunInvoiceApp(host);
}
