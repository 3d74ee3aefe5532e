#include "app/InvoiceWindow.h"

#include "app/CommandTable.h"
#include "app/StartupCheck.h"
#include "datafiles/DataFileNames.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/DeleteDialog.h"
#include "dialogs/NewCode.h"
#include "dialogs/NewCustomer.h"
#include "entry/AutoInvoice.h"
#include "entry/EnterTax.h"
#include "entry/InvoiceDate.h"
#include "entry/ManualInvoice.h"
#include "page/InvoicePage.h"
#include "printing/InvoicePrinting.h"
#include "report/Report.h"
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
    if (const Command* found = FindCommand(command))
        (this->*found->Handler)();
}

bool InvoiceWindow::CanClose() {
    return true;
}

void InvoiceWindow::OnDestroy() {
    ReleaseLogo(logo_);
    invoice_.Items.reset();
}

void InvoiceWindow::AutoInvoice() {
    RunAutoInvoice(host_, invoice_);
}
void InvoiceWindow::ManualInvoice() {
    RunManualInvoice(host_, invoice_);
}
void InvoiceWindow::InvoiceDate() {
    RunInvoiceDate(host_, invoice_);
}
void InvoiceWindow::NewCode() {
    RunNewCode(host_);
}
void InvoiceWindow::NewCustomer() {
    RunNewCustomer(host_);
}
void InvoiceWindow::Report() {
    PrintReport(host_);
}
void InvoiceWindow::Delete() {
    RunDelete(host_);
}
void InvoiceWindow::EnterTax() {
    RunEnterTax(host_, invoice_);
}
void InvoiceWindow::Exit() {
    host_.CloseMainWindow();
}
void InvoiceWindow::Print() {
    PrintInvoice(host_, invoice_, logo_);
}
void InvoiceWindow::PasteHeader() {
    PasteLogo(host_, logo_);
}
void InvoiceWindow::About() {
    RunAbout(host_);
}

}  // namespace tw
