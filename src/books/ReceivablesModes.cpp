/*
 * Runs the command line's aged list, journal export and payment recording against the shop's
 * files. The two reading modes build their CSV text whole in memory, hand it to WriteWhole and end
 * in NameFaults, so a fault in the journal changes the exit code without withholding the file.
 * Recording holds an exclusive lock while it builds a ledger, has PaymentOf turn the command line
 * into a journal record, and writes once the checks have passed. ReadLedger serves the aged list
 * and recording alike, and moves the journal's records away, so `begun` carries what later steps
 * need to know about them.
 */
#include "books/ReceivablesModes.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <ostream>
#include <span>
#include <utility>
#include <vector>

#include "books/CsvExport.h"
#include "books/CsvFields.h"
#include "books/ModeShop.h"
#include "books/OutputFile.h"
#include "books/ReceivablesCsv.h"
#include "books/ShopCheck.h"
#include "datafiles/DataFileNames.h"
#include "datafiles/ShopLock.h"
#include "receivables/JournalFile.h"
#include "receivables/MoneyText.h"
#include "receivables/PaymentTerms.h"

namespace tw {

namespace {

constexpr std::string_view OpeningHeld =
    "--opening: the receivables journal has its opening record already";

// Whether the journal exists as far as --opening is concerned: a record read, a fault, or a
// record cut off at its end.
bool JournalBegun(const JournalRead& journal) {
    return !journal.Records.empty() || !journal.Faults.empty() || journal.CutOffAtEnd;
}

// The shop's journal, posted invoices and terms as a ledger, which takes the journal's
// records (`journal` keeps its faults, and whether it was begun in `begun`); nothing, with one
// line on `err`, when a file cannot be read. `readingOpening` counts the invoices of a shop
// without a journal.
std::optional<Ledger> ReadLedger(ModeHost& host, std::optional<std::string> readingOpening,
                                 JournalRead& journal, bool& begun, std::ostream& err) {
    if (!CanReadShopFile(InvoiceDatabaseFileName, err))
        return std::nullopt;
    // A missing journal is no failure: `journal` keeps its empty state and `begun` comes out
    // false. Any other problem, such as a journal that exists but cannot be opened, goes on to
    // CanReadShopFile and ends the read.
    if (!ShopFileReadProblem(ReceivablesJournalFileName).Is(ENOENT)) {
        if (!CanReadShopFile(ReceivablesJournalFileName, err))
            return std::nullopt;
        journal = ReadJournal(host);
    }
    // Must come before the records are moved into the ledger below; afterwards `journal.Records`
    // no longer tells whether the journal had any, and a healthy journal could pass for one not
    // begun.
    begun = JournalBegun(journal);
    return Ledger(std::move(journal.Records), ReadPostedInvoiceSummaries(host),
                  ReadPaymentTerms(host), std::move(readingOpening));
}

// Writes `rows` to `file` whole; false with one line on `err`.
bool WriteWhole(ModeHost& host, const std::string& file, const std::string& rows,
                std::ostream& err) {
    // Open, write and commit form a chain in which the first failure skips the rest, so Commit is
    // reached only after the whole text was written.
    OutputFile output(host);
    std::optional<Failure> failed = output.Open(file);
    if (!failed)
        failed = output.Write(rows);
    if (!failed)
        failed = output.Commit();
    if (!failed)
        return true;
    err << "tallywick: " << failed->Text << "\n";
    return false;
}

// --opening on a shop whose journal is begun: one line, exit 2.
bool OpeningRefused(const CommandLine& line, bool begun, std::ostream& err) {
    if (line.Opening.empty() || !begun)
        return false;
    err << "tallywick: " << OpeningHeld << "\n";
    return true;
}

}  // namespace

// Works on `journal.Faults` alone, so callers may use it after ReadLedger has taken the records.
// Each fault is put as an error in the form the shop check prints.
int NameFaults(const JournalRead& journal, std::ostream& err) {
    for (const JournalFault& fault : journal.Faults)
        err << FaultLine(ShopLock::FolderName(), ShopFault{std::string(ReceivablesJournalFileName),
                                                           fault.Line, true, fault.Text})
            << "\n";
    return journal.Faults.empty() ? ExitDone : ExitFaultsFound;
}

int RunAging(ModeHost& host, const CommandLine& line, const std::string& file, std::ostream& err) {
    if (!CanReadShopFile(CustomerFileName, err))
        return ExitFailed;
    JournalRead journal;
    bool begun = false;
    // Without --opening the aged list counts as if "open" had been given, where recording a
    // payment would insist on a choice; here the choice is not written to the journal.
    const std::optional<Ledger> ledger =
        ReadLedger(host, line.Opening.empty() ? "open" : line.Opening, journal, begun, err);
    // The ledger is tested first: when it is empty ReadLedger has already put its line on `err`,
    // and `begun` may not have been set from the journal.
    if (!ledger || OpeningRefused(line, begun, err))
        return ExitFailed;
    std::string rows(CsvByteOrderMark);
    AppendCsvHeader(rows, AgingColumns);
    AppendAgingRows(rows, ledger->Accounts(line.AsOf.value_or(host.Today())), ReadCompanies(host));
    if (!WriteWhole(host, file, rows, err))
        return ExitFailed;
    // The file is complete by now. Faults give ExitFaultsFound instead of ExitDone, which tells a
    // script that the figures rest only on the records that could be read.
    return NameFaults(journal, err);
}

int RunExportPayments(ModeHost& host, const CommandLine&, const std::string& file,
                      std::ostream& err) {
    JournalRead journal;
    // No ledger is needed, since the records are listed as they stand. A shop without a journal
    // still gets a file, holding the header row and nothing under it.
    if (!ShopFileReadProblem(ReceivablesJournalFileName).Is(ENOENT)) {
        if (!CanReadShopFile(ReceivablesJournalFileName, err))
            return ExitFailed;
        journal = ReadJournal(host);
    }
    std::string rows(CsvByteOrderMark);
    AppendCsvHeader(rows, PaymentsColumns);
    for (const JournalRecord& record : journal.Records) AppendPaymentRows(rows, record);
    if (!WriteWhole(host, file, rows, err))
        return ExitFailed;
    return NameFaults(journal, err);
}

std::string PaymentOf(const CommandLine& line, const Ledger& ledger, CalendarDate today,
                      JournalRecord& payment) {
    // The caller's record is filled from here on even when a refusal is returned in the end, so it
    // may be used only when the returned text is empty.
    payment = JournalRecord{};
    payment.Number = ledger.NextNumber();
    payment.Kind = JournalKind::Payment;
    payment.Date = line.Date.value_or(today);
    payment.Account = line.Account;
    payment.Total = line.Paid;
    payment.Method = line.Method;
    payment.Reference = line.Reference;
    // What is open counts as of the later of the payment's date and today, so that a payment
    // entered late still pays invoices posted since its date.
    const CalendarDate asOf = std::max(payment.Date, today);
    if (line.Applies.empty()) {
        payment.Allocations = ledger.OldestFirst(line.Account, line.Paid, asOf);
    } else {
        // Each --apply takes its share from `left` in the order given. Paying 100 with invoice A
        // open at 60 and no amount gives A min(100, 60) = 60 and leaves 40; a following B with 50
        // named is refused, as 50 is more than 40.
        const AccountStanding standing = ledger.Account(line.Account, asOf);
        Amount left = line.Paid;
        for (const CommandLine::Apply& apply : line.Applies) {
            Amount paid = left;
            if (apply.Paid) {
                paid = *apply.Paid;
            } else {
                // An invoice that is not among the open ones leaves `paid` at all that is left;
                // judging such an allocation falls to ledger.Refusal at the end.
                for (const InvoiceStanding& invoice : standing.OpenInvoices) {
                    if (invoice.Invoice == apply.Invoice)
                        paid = std::min(paid, invoice.Open);
                }
            }
            if (paid > left)
                return "the payment of " + GroupedAmount(line.Paid) + " has " +
                       GroupedAmount(left) + " left for invoice " + apply.Invoice + ", not " +
                       GroupedAmount(paid);
            // Reached, for instance, when an earlier --apply used up the payment: `left` is 0, so
            // the smaller of it and the open balance is 0 too. This keeps allocations of zero or
            // less out of the record.
            if (paid <= Amount())
                return "nothing is left of the payment for invoice " + apply.Invoice;
            payment.Allocations.push_back(Allocation{apply.Invoice, paid});
            left = left - paid;
        }
    }
    // Oldest-first and named allocations meet here, so both pass the ledger's own rules before
    // anything is written.
    return ledger.Refusal(payment);
}

int RunRecordPayment(ModeHost& host, const CommandLine& line, std::ostream& out,
                     std::ostream& err) {
    // Held until the function returns. The next number and the open balances are read under the
    // same lock as the write, so no other holder of the shop can change them in between.
    ShopLock lock;
    if (!lock.Acquire(ShopLock::Mode::Exclusive)) {
        err << "tallywick: "
            << (lock.RefusedByReaders()
                    ? "another tallywick is reading this shop; nothing was recorded: try again"
                    : "the shop is open in a TALLYWICK window; nothing was recorded: record "
                      "the payment there, or close the window first")
            << " (" << lock.RefusedPath() << ")\n";
        return ExitShopInWindow;
    }
    const CalendarDate today = host.Today();
    JournalRead journal;
    bool begun = false;
    std::optional<Ledger> ledger = ReadLedger(host, std::nullopt, journal, begun, err);
    if (!ledger)
        return ExitFailed;
    // A record that does not read may hold a payment or a number that the ledger then lacks, so
    // recording stops where the reading modes carry on.
    if (!journal.Faults.empty()) {
        NameFaults(journal, err);
        err << "tallywick: the receivables journal has records that do not read; nothing was "
               "recorded (tallywick --check names them)\n";
        return ExitFailed;
    }
    std::optional<JournalRecord> opening;
    // The first payment of a shop also starts its journal. With invoices already posted, the user
    // must say how they count; with none, the choice makes no difference to any invoice and "open"
    // is taken.
    if (!begun) {
        const std::vector<PostedInvoiceSummary> posted = ReadPostedInvoiceSummaries(host);
        if (!posted.empty() && line.Opening.empty()) {
            err << "tallywick: this shop has posted invoices and no receivables journal yet: "
                   "say how they count with --opening open or --opening settled; nothing was "
                   "recorded\n";
            return ExitFailed;
        }
        opening = MakeOpening(posted, line.Opening.empty() ? "open" : line.Opening, today);
        // The ledger is built anew with the opening record in it, so that the payment is numbered
        // and checked against the journal as it will stand once both are written.
        ledger.emplace(std::vector<JournalRecord>{*opening}, posted, ReadPaymentTerms(host));
    } else if (OpeningRefused(line, begun, err)) {
        return ExitFailed;
    }
    // Checked before ReadCompanies is relied on below, so that an unreadable customer file is
    // reported as such and not as an account missing from it.
    if (!CanReadShopFile(CustomerFileName, err))
        return ExitFailed;
    // Uses the later of today and the payment's date, the same day PaymentOf reckons with, so both
    // judge the account by the same open invoices.
    const AccountStanding standing =
        ledger->Account(line.Account, std::max(today, line.Date.value_or(today)));
    // An account gone from the customer file may still pay while it has an open invoice or a
    // credit. Only when all three are lacking is the number taken for a mistake.
    if (!ReadCompanies(host).Find(line.Account) && standing.OpenInvoices.empty() &&
        standing.Credit == Amount()) {
        err << "tallywick: account " << line.Account
            << " is not on file and owes nothing; nothing was recorded\n";
        return ExitFailed;
    }
    JournalRecord payment;
    if (const std::string refusal = PaymentOf(line, *ledger, today, payment); !refusal.empty()) {
        err << "tallywick: " << OneLine(refusal) << "; nothing was recorded\n";
        return ExitFailed;
    }
    // The opening and the payment go out in a single call, so a refused payment, which returns
    // above, leaves no journal behind holding an opening alone.
    const bool written = opening ? CreateJournalWithOpening(host, *opening, std::span(&payment, 1))
                                 : AppendJournalRecord(host, payment);
    if (!written) {
        err << "tallywick: the payment cannot be written as the journal's lines; nothing was "
               "recorded\n";
        return ExitFailed;
    }
    // Sums the allocations to find the rest: a payment of 100 with 60 and 30 allotted reports 10
    // left as credit. Without allocations the whole total is reported as credit and the "applied"
    // part is left out.
    Amount applied;
    std::string invoices;
    for (const Allocation& allocation : payment.Allocations) {
        applied += allocation.Paid;
        invoices += (invoices.empty() ? " to " : ", ") + allocation.Invoice + " (" +
                    GroupedAmount(allocation.Paid) + ")";
    }
    out << "recorded payment " << payment.Number << ": " << GroupedAmount(payment.Total) << " from "
        << payment.Account << (invoices.empty() ? "" : ", applied") << invoices << "; "
        << GroupedAmount(payment.Total - applied) << " left as credit\n";
    return ExitDone;
}

}  // namespace tw
