// The main window's logic: it owns the logo, holds the one invoice by reference, paints the
// page and runs each menu command through the command table (app/CommandTable.cpp).
// It does no file work and no drawing of its own.
#pragma once

#include "logo/Logo.h"
#include "model/CurrentInvoice.h"
#include "platform/Host.h"
#include "platform/Window.h"

namespace tw {

class InvoiceWindow : public WindowClient {
public:
    // Construction reads the stored tax rate, loads the logo and runs the start-up file check,
    // which may end the program before the window is ever shown, then names a stored rate that
    // is no rate.
    InvoiceWindow(Host& host, CurrentInvoice& invoice);

    MainWindowSpec Description() const;

    void Paint(Surface& surface) override;
    void OnCommand(int command) override;
    bool CanClose() override;
    void OnDestroy() override;

private:
    Host& host_;
    CurrentInvoice& invoice_;
    Logo logo_;
};

}  // namespace tw
