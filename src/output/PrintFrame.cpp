#include "output/PrintFrame.h"

#include <memory>
#include <optional>

#include "output/PrintingDialog.h"

namespace tw {

bool RunPrintJob(Host& host, const std::function<void(Printer&)>& body) {
    std::unique_ptr<Printer> printer = host.PrintSetup(Owner::MainWindow());
    if (!printer)
        return false;

    std::optional<PrintingDialog> printingDialog(std::in_place, host);
    host.SetCursor(Cursor::Wait);

    // The dialog never answers below one; should a printer do so, one copy still prints: the
    // user asked for a print, and cancelling the dialog was the way not to get one.
    const int copies = printer->Copies() < 1 ? 1 : printer->Copies();
    for (int copy = 0; copy < copies; ++copy) {
        printer->StartDocument();
        body(*printer);
        printer->EndDocument();
    }

    printer.reset();
    host.SetCursor(Cursor::Arrow);
    printingDialog.reset();
    return true;
}

}  // namespace tw
