#include "printing/PrintJob.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "printing/PrintingDialog.h"

namespace tw {

namespace {

// The message after a failed copy: which copy, and the printer's cause where it gave one.
std::string PrintFailureText(int copy, int copies, const std::string& cause) {
    std::string text = "Printing failed";
    if (copies > 1)
        text += " at copy " + std::to_string(copy) + " of " + std::to_string(copies);
    text += '.';
    if (!cause.empty())
        text += "\r" + cause;
    return text;
}

// Said once every copy was taken by a printer that holds them, so nobody waits at the printer
// for paper that is not coming.
std::string PausedText(std::string_view documentName) {
    return "The printer is paused.\r" + std::string(documentName) +
           " will print when the printer is resumed.";
}

}  // namespace

bool RunPrintJob(Host& host, std::string_view documentName,
                 const std::function<void(Printer&)>& body) {
    std::unique_ptr<Printer> printer = host.PrintSetup(Owner::MainWindow(), documentName);
    if (!printer)
        return false;

    std::optional<PrintingDialog> printingDialog(std::in_place, host);
    host.SetCursor(Cursor::Wait);

    // The dialog never answers below one; should a printer do so, one copy still prints: the
    // user asked for a print, and cancelling the dialog was the way not to get one.
    const int copies = printer->Copies() < 1 ? 1 : printer->Copies();
    // A copy that failed is where the job stops: the next ones would meet the same full disk
    // or refusing queue, and one message says it.
    int failedCopy = 0;
    std::optional<Failure> failed;
    for (int copy = 1; copy <= copies && !failed; ++copy) {
        failed = printer->StartDocument();
        if (!failed) {
            body(*printer);
            failed = printer->EndDocument();
        }
        if (failed)
            failedCopy = copy;
    }
    const std::string cause = failed ? failed->Text : std::string();
    const bool held = failedCopy == 0 && printer->Paused();

    printer.reset();
    host.SetCursor(Cursor::Arrow);
    printingDialog.reset();
    if (held)
        host.MessageBox(Owner::MainWindow(), PausedText(documentName), "Printer Paused",
                        MessageIcon::Information, MessageButtons::Ok);
    if (failedCopy == 0)
        return true;
    host.MessageBox(Owner::MainWindow(), PrintFailureText(failedCopy, copies, cause), "ERROR",
                    MessageIcon::Stop, MessageButtons::Ok);
    return false;
}

}  // namespace tw
