#include "books/StatementMode.h"

#include <ostream>

#include "books/CommandLine.h"
#include "books/ModeShop.h"
#include "datafiles/DataFileNames.h"
#include "report/Statement.h"

namespace tw {

int RunStatementMode(ModeHost& host, const std::string& account,
                     const std::optional<CalendarDate>& asOf, const std::string& file,
                     std::ostream& err) {
    if (file == "-") {
        err << "tallywick: --statement writes a PDF file; name one instead of -\n";
        return ExitFailed;
    }
    const CalendarDate date = asOf ? *asOf : host.Today();
    if (!CanReadShopFile(CustomerFileName, err) || !CanReadShopFile(InvoiceDatabaseFileName, err))
        return ExitFailed;

    std::size_t faults = 0;
    const ShopLedger shop = ReadShopLedger(host, faults);
    if (faults > 0)
        err << "tallywick: " << faults << " lines of " << ReceivablesJournalFileName
            << " do not read and are left out; --check names them\n";
    const CustomersOnFile customers(host);
    const std::optional<StatementFacts> facts = GatherStatement(shop, customers, account, date);
    if (!facts) {
        err << "tallywick: account " << account
            << " is not on file and no invoice or record names it\n";
        return ExitFailed;
    }
    if (!customers.Find(account))
        err << "tallywick: account " << account
            << " is no longer on file; the bill-to shows the account number alone\n";

    std::unique_ptr<Printer> pdf = host.PdfFile(file, PdfFileKind::Copy, "Statement " + account);
    if (!pdf) {
        err << "tallywick: cannot write " << file << ": no PDF writer\n";
        return ExitFailed;
    }
    pdf->StartDocument();
    PrinterPages pages(*pdf);
    DrawStatement(*facts, pages);
    pdf->EndDocument();
    if (!pdf->Ok()) {
        err << "tallywick: " << pdf->ErrorText() << "\n";
        return ExitFailed;
    }
    return ExitDone;
}

}  // namespace tw
