/*
 * Passes the window's life on to free functions that share one host, one invoice and one logo. The
 * constructor tries to fill the logo before a paint or a command can use it, painting and commands
 * then work on that same invoice and logo, and OnDestroy gives up the logo and starts the item
 * list anew.
 */
#include "app/InvoiceWindow.h"

#include "app/CommandTable.h"
#include "app/StartupCheck.h"
#include "datafiles/DataFileNames.h"
#include "page/InvoicePage.h"
#include "resources/MainMenu.h"

namespace tw {

InvoiceWindow::InvoiceWindow(Host& host, CurrentInvoice& invoice) : host_(host), invoice_(invoice) {
    ReadTaxRateAtStartup(host_, invoice_);
    LoadLogo(ResolveDataFileName(LogoFileName), logo_);
    CheckStartupFiles(host_);
    CheckStoredTaxRate(host_, invoice_);
}

MainWindowSpec InvoiceWindow::Description() const {
    MainWindowSpec description;
    description.Caption = "TALLYWICK";
    description.X = 0;
    description.Y = 0;
    description.Width = 640;
    description.Height = 480;
    description.Menu = &MainMenuTemplate();
    // At least 20 steps of 15 pixels, and as many more as bring the page's foot into view.
    description.Scroller = ScrollerSpec{8, 15, 0, 20, InvoicePageDepth};
    return description;
}

void InvoiceWindow::Paint(Surface& surface) {
    DrawCurrentInvoicePage(surface, invoice_, logo_, host_);
}

void InvoiceWindow::OnCommand(int command) {
    // A number with no entry in the table gives null and is ignored.
    if (const Command* found = FindCommand(command))
        found->Run(host_, invoice_, logo_);
}

bool InvoiceWindow::CanClose() {
    return true;
}

void InvoiceWindow::OnDestroy() {
    ReleaseLogo(logo_);
    StartNewItemList(invoice_);
}

}  // namespace tw
