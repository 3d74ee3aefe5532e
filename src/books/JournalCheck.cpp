/*
 * Replays the receivables journal record by record, keeping what each invoice has open and what
 * credit each account holds, and reports a record that does not fit the state before it. Voids run
 * the same code backwards, so one switch serves both directions. When the replay is done, the
 * invoices it holds are compared both ways with those of the invoice database. Faults of reading
 * come first in the list, then those of the replay, then those of the comparison.
 */
#include "books/JournalCheck.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "books/ModeShop.h"
#include "datafiles/DataFileNames.h"
#include "model/Amount.h"
#include "model/CalendarDate.h"
#include "receivables/JournalFile.h"
#include "receivables/Ledger.h"
#include "receivables/MoneyText.h"

namespace tw {

namespace {

// Total stays as the record gave it, for the later comparison with the database, while Open moves
// with allocations, write-offs and their voids.
struct InvoiceState {
    std::string Account;
    Amount Total, Open;
    std::optional<CalendarDate> Since;  // its posting date, or its invoice date in the opening
    int Line = 0;                       // of the record that brought it
    bool FromPosting = false;
};

// Record points into the caller's list of records, so that list must stay alive and unmoved for as
// long as the replay is used.
struct RecordState {
    const JournalRecord* Record = nullptr;
    bool Voided = false;
};

// Applies records in file order to three maps: invoices, credit by account, and records by number
// for voids to find. An amount above what is open or in credit is reported and still applied, so
// Open or a credit can go below 0 and later records are judged against that.
class Replay {
public:
    explicit Replay(std::vector<ShopFault>& faults) : faults_(faults) {}

    // Must be called in file order, since each record is judged only against those already seen.
    // `line_` stays at this record even while a void undoes an older one, so the fault is named at
    // the void.
    void See(const JournalRecord& record) {
        line_ = record.FirstLine;
        if (records_.count(record.Number) != 0)
            Fault(true, "a second record numbered " + std::to_string(record.Number) +
                            " (the first at line " +
                            std::to_string(records_[record.Number].Record->FirstLine) + ")");
        // Entered before Apply, so a void that names its own number finds itself here and is
        // refused in Void. With a repeated number the later record takes the place, and later
        // voids reach that one.
        records_[record.Number] = RecordState{&record, false};
        Apply(record, true);
    }

    // What is left once every record is seen.
    const std::map<std::string, InvoiceState, std::less<>>& Invoices() const { return invoices_; }

private:
    void Fault(bool error, std::string text) {
        faults_.push_back(
            ShopFault{std::string(ReceivablesJournalFileName), line_, error, std::move(text)});
    }

    // An account not met before starts at zero, so a refund or applied credit for it is compared
    // with 0.
    Amount& Credit(const std::string& account) { return credit_[account]; }

    // The record's effect, or with `forward` false its undoing (a void).
    void Apply(const JournalRecord& record, bool forward) {
        // Turns an amount round when undoing: a payment of 50 adds 50 to the credit, its void adds
        // -50.
        auto signed_ = [&](Amount amount) { return forward ? amount : -amount; };
        switch (record.Kind) {
            case JournalKind::Opening:
                for (const OpeningInvoice& invoice : record.Opening) {
                    if (!forward) {
                        invoices_.erase(invoice.Invoice);
                        continue;
                    }
                    // A settled invoice keeps its Total but has nothing open, so any payment to it
                    // counts as above the open amount.
                    InvoiceState state{invoice.Account,
                                       invoice.Total,
                                       invoice.Settled ? Amount() : invoice.Total,
                                       ReadInvoiceDate(invoice.InvoiceDateText),
                                       record.FirstLine,
                                       false};
                    invoices_[invoice.Invoice] = state;
                }
                break;
            case JournalKind::Posting:
                Post(record, forward);
                break;
            case JournalKind::Payment:
            case JournalKind::Credit:
                // A payment first puts its whole total into the credit and Allocate then takes the
                // shares out: 100 paid with 80 allocated leaves 20. An applied credit brings no
                // new money, so it adds nothing here and its total must already be covered before
                // Allocate draws on it.
                if (record.Kind == JournalKind::Payment) {
                    Credit(record.Account) += signed_(record.Total);
                } else if (forward && record.Total > Credit(record.Account)) {
                    Fault(true, "credit of " + GroupedAmount(record.Total) +
                                    " applied, above the " + GroupedAmount(Credit(record.Account)) +
                                    " credit of account " + record.Account);
                }
                Allocate(record, forward);
                break;
            case JournalKind::Refund:
                if (forward && record.Total > Credit(record.Account))
                    Fault(true, "refund of " + GroupedAmount(record.Total) + " above the " +
                                    GroupedAmount(Credit(record.Account)) + " credit of account " +
                                    record.Account);
                Credit(record.Account) += signed_(-record.Total);
                break;
            case JournalKind::WriteOff: {
                InvoiceState* invoice = Find(record.Invoice, record.Account, forward);
                if (invoice == nullptr)
                    break;
                if (forward && record.Total > invoice->Open)
                    Fault(true, "write-off of " + GroupedAmount(record.Total) + " above the " +
                                    GroupedAmount(invoice->Open) + " open of invoice " +
                                    record.Invoice);
                invoice->Open += signed_(-record.Total);
                break;
            }
            case JournalKind::Void:
                Void(record, forward);
                break;
            case JournalKind::Cleared:
                break;
        }
        // Only an undoing is tested here. Example: a payment of 100 with 80 allocated leaves a
        // credit of 20, which is then refunded; voiding the payment gives 0 - 100 + 80 = -20,
        // which is a fault.
        if (!forward && !record.Account.empty() && Credit(record.Account) < Amount())
            Fault(true, "the void leaves the credit of account " + record.Account + " below 0");
    }

    void Post(const JournalRecord& record, bool forward) {
        // A negative total is money owed to the customer: a total of -30 opens the invoice with 0
        // open and adds 30 to the account's credit. Undoing drops the invoice and takes the 30
        // back.
        const Amount credit = record.Total < Amount() ? -record.Total : Amount();
        if (!forward) {
            invoices_.erase(record.Invoice);
            Credit(record.Account) += -credit;
            return;
        }
        // The first posting stands; the second changes neither the invoice nor the credit.
        if (const auto held = invoices_.find(record.Invoice); held != invoices_.end()) {
            Fault(true, "a second posting record of invoice " + record.Invoice +
                            " (the first at line " + std::to_string(held->second.Line) + ")");
            return;
        }
        invoices_[record.Invoice] = InvoiceState{
            record.Account, record.Total,     record.Total > Amount() ? record.Total : Amount(),
            record.Date,    record.FirstLine, true};
        Credit(record.Account) += credit;
    }

    // Null when the invoice is unknown or belongs to another account, and the caller then leaves
    // that amount out. The reason is reported only going forward, so a void does not name it
    // again.
    InvoiceState* Find(const std::string& invoice, const std::string& account, bool forward) {
        const auto found = invoices_.find(invoice);
        if (found == invoices_.end()) {
            if (forward)
                Fault(true,
                      "invoice " + invoice + " is in no posting record and not in the opening");
            return nullptr;
        }
        if (found->second.Account != account) {
            if (forward)
                Fault(true, "invoice " + invoice + " is account " + found->second.Account +
                                "'s, not " + account + "'s");
            return nullptr;
        }
        return &found->second;
    }

    void Allocate(const JournalRecord& record, bool forward) {
        std::set<std::string, std::less<>> seen;
        for (const Allocation& allocation : record.Allocations) {
            if (forward && !seen.insert(allocation.Invoice).second) {
                Fault(true, "invoice " + allocation.Invoice + " is paid twice in one record");
                continue;
            }
            InvoiceState* invoice = Find(allocation.Invoice, record.Account, forward);
            if (invoice == nullptr)
                continue;
            if (forward && allocation.Paid > invoice->Open)
                Fault(true, GroupedAmount(allocation.Paid) + " paid to invoice " +
                                allocation.Invoice + ", above the " + GroupedAmount(invoice->Open) +
                                " open at the time");
            // Only a payment is held to the dates, and only as a warning; an applied credit may be
            // older than the invoice. An invoice without a known date is not compared.
            if (forward && invoice->Since && record.Date < *invoice->Since &&
                record.Kind == JournalKind::Payment)
                Fault(false, "the payment is dated " + IsoDateText(record.Date) +
                                 ", before invoice " + allocation.Invoice + " (" +
                                 IsoDateText(*invoice->Since) + ")");
            // Each share moves the invoice and the credit by the same amount: 60 paid to an
            // invoice with 100 open leaves 40 open and takes 60 from the credit. Undoing gives
            // both back.
            invoice->Open += forward ? -allocation.Paid : allocation.Paid;
            Credit(record.Account) += forward ? -allocation.Paid : allocation.Paid;
        }
    }

    // With `forward` false this undoes a void, which puts its target in force again: if record 7
    // voids payment 5 and record 9 voids 7, Void runs for 9, then backwards for 7, and payment 5
    // is applied once more.
    void Void(const JournalRecord& record, bool forward) {
        const auto target = records_.find(record.Voids);
        if (target == records_.end() || target->second.Record == &record) {
            if (forward)
                Fault(true, "a void of record " + std::to_string(record.Voids) +
                                ", which no record before it is");
            return;
        }
        if (forward && target->second.Voided) {
            Fault(true,
                  "a void of record " + std::to_string(record.Voids) + ", which is voided already");
            return;
        }
        // Set from the direction, so a record whose void was itself voided can be voided again.
        target->second.Voided = forward;
        Apply(*target->second.Record, !forward);
    }

    std::vector<ShopFault>& faults_;
    int line_ = 0;
    std::map<std::string, InvoiceState, std::less<>> invoices_;
    std::map<std::string, Amount, std::less<>> credit_;
    std::map<std::int64_t, RecordState> records_;
};

}  // namespace

void CheckReceivablesJournal(Host& host, std::vector<ShopFault>& faults) {
    const SystemError problem = ShopFileReadProblem(ReceivablesJournalFileName);
    if (problem.Is(ENOENT))
        return;
    if (!problem.Ok()) {
        faults.push_back(ShopFault{std::string(ReceivablesJournalFileName), 0, true,
                                   "cannot be read: " + problem.Words()});
        return;
    }
    const JournalRead journal = ReadJournal(host);
    for (const JournalFault& fault : journal.Faults)
        faults.push_back(
            ShopFault{std::string(ReceivablesJournalFileName), fault.Line, true, fault.Text});
    // Records that did read are replayed even when others had faults, so a later fault may follow
    // from a record that was left out.
    Replay replay(faults);
    // Ends as the line of the last cleared record, or 0 when there is none, which lets every
    // posting count as later.
    int lastCleared = 0;
    for (const JournalRecord& record : journal.Records) {
        replay.See(record);
        if (record.Kind == JournalKind::Cleared)
            lastCleared = record.FirstLine;
    }

    // The journal beside the invoice database.
    std::set<std::string, std::less<>> posted;
    for (const PostedInvoiceSummary& invoice : ReadPostedInvoiceSummaries(host)) {
        posted.insert(invoice.Invoice);
        const auto held = replay.Invoices().find(invoice.Invoice);
        if (held == replay.Invoices().end()) {
            faults.push_back(ShopFault{std::string(ReceivablesJournalFileName), 0, false,
                                       "invoice " + invoice.Invoice + " of " +
                                           std::string(InvoiceDatabaseFileName) +
                                           " has no posting record: it is aged from its "
                                           "invoice date and the terms"});
        } else if (held->second.FromPosting && held->second.Total != invoice.Total) {
            faults.push_back(
                ShopFault{std::string(ReceivablesJournalFileName), held->second.Line, true,
                          "the posting record's total " + FormatAmount(held->second.Total) +
                              " is not the " + FormatAmount(invoice.Total) + " of invoice " +
                              invoice.Invoice + " in " + std::string(InvoiceDatabaseFileName)});
        }
    }
    for (const auto& [number, invoice] : replay.Invoices()) {
        if (invoice.FromPosting && invoice.Line > lastCleared && posted.count(number) == 0)
            faults.push_back(ShopFault{std::string(ReceivablesJournalFileName), invoice.Line, false,
                                       "invoice " + number + " of this posting record is not in " +
                                           std::string(InvoiceDatabaseFileName)});
    }
}

}  // namespace tw
