/*
 * Writes one account's statement to a PDF without a window. The shop files are tested for reading
 * first, then the ledger and the customers are read, the facts gathered for the date, and the
 * pages drawn. Each failure up to the end of the document returns early with a message on `err`.
 */
#include "books/StatementMode.h"

#include <cerrno>
#include <ostream>

#include "books/CommandLine.h"
#include "books/ModeShop.h"
#include "books/ReceivablesModes.h"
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

    // A shop without a receivables journal is accepted; a journal that is there but cannot be read
    // ends the run.
    if (!ShopFileReadProblem(ReceivablesJournalFileName).Is(ENOENT) &&
        !CanReadShopFile(ReceivablesJournalFileName, err))
        return ExitFailed;
    JournalRead journal;
    const ShopLedger shop = ReadShopLedger(host, journal);
    const CustomersOnFile customers(host);
    const std::optional<StatementFacts> facts = GatherStatement(shop, customers, account, date);
    if (!facts) {
        err << "tallywick: account " << account
            << " is not on file and no invoice or record names it\n";
        return ExitFailed;
    }
    // Facts can exist without a customer record, when an invoice or journal record names the
    // account, so this is only a notice.
    if (!customers.Find(account))
        err << "tallywick: account " << account
            << " is no longer on file; the bill-to shows the account number alone\n";

    std::unique_ptr<Printer> pdf = host.PdfFile(file, PdfFileKind::Copy, "Statement " + account);
    if (!pdf) {
        err << "tallywick: cannot write " << file << ": no PDF writer\n";
        return ExitFailed;
    }
    // A document that could not be started draws to no effect, and its end gives that failure
    // again.
    static_cast<void>(pdf->StartDocument());
    PrinterPages pages(*pdf);
    DrawStatement(*facts, pages);
    if (const std::optional<Failure> failed = pdf->EndDocument()) {
        err << "tallywick: " << failed->Text << "\n";
        return ExitFailed;
    }
    // Unread journal records are named only after the PDF is written, and they decide the exit
    // code.
    return NameFaults(journal, err);
}

}  // namespace tw
