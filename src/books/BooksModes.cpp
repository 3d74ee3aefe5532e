#include "books/BooksModes.h"

#include <ostream>

#include "books/CsvExport.h"
#include "books/ModeShop.h"
#include "books/OutputFile.h"
#include "books/OutputRefusal.h"
#include "books/ReceivablesModes.h"
#include "books/Reprint.h"
#include "books/ShopCheck.h"
#include "books/StatementMode.h"
#include "datafiles/ShopLock.h"
#include "platform/HomeFolder.h"

namespace tw {

bool IsBooksMode(const CommandLine& line) {
    switch (line.What) {
        case CommandLine::Action::ExportCsv:
        case CommandLine::Action::Check:
        case CommandLine::Action::Reprint:
        case CommandLine::Action::Aging:
        case CommandLine::Action::ExportPayments:
        case CommandLine::Action::Statement:
        case CommandLine::Action::RecordPayment:
            return true;
        default:
            return false;
    }
}

int RunBooksMode(const CommandLine& line, ModeHost& host, std::ostream& out, std::ostream& err) {
    // Named before the working directory becomes the shop's.
    const std::string file = FromStartFolder(ExpandHomeFolder(line.File, UserHomeFolder()));
    std::string folder = ExpandHomeFolder(*line.Folder, UserHomeFolder());
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (!EnterModeFolder(folder, err))
        return ExitFailed;
    // Every mode that writes a file is held to the one rule, before it reads or makes anything.
    if (!line.File.empty() && !MayWriteOutput(file, err))
        return ExitFailed;
    // A reader holds the shop against a window while it reads (a window started meanwhile
    // waits for it) and reads on beside a window already open; the check says so among its
    // faults.
    // The one mode that writes takes the shop as the window does, itself.
    if (line.What == CommandLine::Action::RecordPayment)
        return RunRecordPayment(host, line, out, err);
    ShopLock lock;
    if (line.What != CommandLine::Action::Check && !lock.Acquire(ShopLock::Mode::Shared))
        err << "tallywick: " << ReadBesideWindow << "\n";
    switch (line.What) {
        case CommandLine::Action::ExportCsv:
            return ExportCsv(host, file, err);
        case CommandLine::Action::Check: {
            const int code = RunShopCheck(host, folder, out);
            out.flush();
            if (!out) {
                err << "tallywick: cannot write to standard output\n";
                return ExitFailed;
            }
            return code;
        }
        case CommandLine::Action::Reprint:
            return Reprint(host, line.Invoice, file, err);
        case CommandLine::Action::Aging:
            return RunAging(host, line, file, err);
        case CommandLine::Action::ExportPayments:
            return RunExportPayments(host, line, file, err);
        case CommandLine::Action::Statement:
            return RunStatementMode(host, line.Account, line.AsOf, file, err);
        default:
            return ExitFailed;
    }
}

}  // namespace tw
