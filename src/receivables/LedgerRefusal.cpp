// Why a record may not be appended to the journal, in the words the window and the modes show.
#include <algorithm>
#include <map>
#include <unordered_set>

#include "receivables/LedgerState.h"
#include "receivables/MoneyText.h"

namespace tw {

namespace {

std::string Number(std::int64_t number) {
    return std::to_string(number);
}

// What is open of the invoice once every record counts.
Amount OpenEver(const LedgerInvoice& invoice) {
    // A settled invoice or a return takes no money: with 0.00 open, any amount above 0.00 is
    // refused.
    if (invoice.Settled || invoice.Total <= Amount())
        return Amount();
    Amount open = invoice.Total;
    // Dates are not looked at, so a payment dated next month already lowers what is open. The
    // result may fall below 0, which VoidRefusal uses to find an invoice paid above its total.
    for (const DatedAmount& paid : invoice.Paid) open = open - paid.Value;
    for (const DatedAmount& written : invoice.WrittenOff) open = open - written.Value;
    return open;
}

std::string OnlyOpen(const std::string& invoice, Amount open) {
    return "Invoice " + invoice + " has only " + GroupedAmount(std::max(open, Amount())) + " open";
}

// The first day the account's credit is below 0, with the credit then.
std::optional<std::pair<CalendarDate, Amount>> FirstShortDay(const LedgerAccount& account) {
    // Moves of one day are summed before the test, so money may come in and go out on the same day
    // in either order. 50.00 in on the 10th and 50.00 out on the 10th is fine; out on the 9th
    // gives -50.00 on the 9th.
    std::map<CalendarDate, Amount> byDay;
    for (const DatedAmount& move : account.CreditMoves) byDay[move.Date] += move.Value;
    Amount credit;
    for (const auto& [day, change] : byDay) {
        credit += change;
        if (credit < Amount())
            return std::make_pair(day, credit);
    }
    return std::nullopt;
}

// "Void record 17 first: it pays invoice 1004" or "Void records 17 and 19 first: ...".
std::string VoidFirst(const std::vector<std::int64_t>& records, const std::string& itDoes,
                      const std::string& theyDo) {
    std::string list;
    for (std::size_t i = 0; i < records.size(); ++i) {
        // Three records read "17, 18 and 19".
        if (i > 0)
            list += i + 1 == records.size() ? " and " : ", ";
        list += Number(records[i]);
    }
    if (records.size() == 1)
        return "Void record " + list + " first: it " + itDoes;
    return "Void records " + list + " first: they " + theyDo;
}

// Why `back`, put back by voiding its void, could not stand: it pays or writes off an invoice
// whose posting is voided now, naming that void.
std::string RestoredRefusal(const Ledger::State& s, const JournalRecord& back) {
    // `s` is the state with the proposed void already applied, so an invoice is judged by what
    // would stand afterwards. A payment or credit names its invoices in the allocations, a
    // write-off in its own field.
    std::vector<std::string> invoices;
    for (const Allocation& allocation : back.Allocations) invoices.push_back(allocation.Invoice);
    if (back.Kind == JournalKind::WriteOff)
        invoices.push_back(back.Invoice);
    for (const std::string& invoice : invoices) {
        const LedgerInvoice* held = s.Find(invoice);
        if (held != nullptr && held->Record != 0 && held->Account == back.Account)
            continue;
        // The number now belongs to another account's posting, which has to go before the old
        // record can count again.
        if (held != nullptr && held->Record != 0)
            return VoidFirst({held->Record}, "posts invoice " + invoice + " again", "");
        for (std::size_t i = 0; i < s.Records.size(); ++i) {
            const JournalRecord& record = s.Records[i];
            const JournalRecord* voided = s.Record(record.Voids);
            // Only a void still in force, aimed at a posting of this invoice, explains why the
            // invoice is gone. Voiding that void would bring the posting back.
            if (s.Effective[i] && record.Kind == JournalKind::Void && voided != nullptr &&
                voided->Kind == JournalKind::Posting && voided->Invoice == invoice)
                return VoidFirst({record.Number}, "takes invoice " + invoice + " away", "");
        }
        return "Record " + Number(back.Number) + " names invoice " + invoice +
               ", which the journal does not hold";
    }
    return {};
}

}  // namespace

// Checks run from the particular to the general: the rules of the record's kind, then whether it
// can be written as text, then a trial ledger with the record added. The first fault found is the
// one returned, so the order decides which message is shown.
std::string Ledger::Refusal(const JournalRecord& proposed) const {
    const State& s = *state_;
    auto allocationFault = [&]() -> std::string {
        std::unordered_set<std::string> named;
        Amount sum;
        for (const Allocation& allocation : proposed.Allocations) {
            const LedgerInvoice* invoice = s.Find(allocation.Invoice);
            // Record 0 means the invoice is known from "win_f6.pas" alone, which is not enough to
            // take money.
            if (invoice == nullptr || invoice->Record == 0)
                return "Invoice " + allocation.Invoice +
                       " is not in the journal: no posting record or opening names it";
            if (invoice->Account != proposed.Account)
                return "Invoice " + allocation.Invoice + " is account " +
                       std::string(invoice->Account) + "'s, not " + proposed.Account + "'s";
            // Each allocation is compared with the whole open balance, so a repeat must be caught
            // here: two of 60.00 on an invoice with 100.00 open would each pass alone.
            if (!named.insert(allocation.Invoice).second)
                return "Invoice " + allocation.Invoice + " is named twice in one record";
            if (allocation.Paid <= Amount())
                return "The amount for invoice " + allocation.Invoice + " is not above 0.00";
            if (allocation.Paid > OpenEver(*invoice))
                return OnlyOpen(allocation.Invoice, OpenEver(*invoice));
            sum += allocation.Paid;
        }
        // A payment may apply less than its total: 100.00 received with 80.00 allocated leaves
        // 20.00 as credit. Applying more than came in is refused.
        if (proposed.Kind == JournalKind::Payment && sum > proposed.Total)
            return "The payment of " + GroupedAmount(proposed.Total) + " cannot apply " +
                   GroupedAmount(sum);
        return {};
    };
    // Taken at the last day, so records dated in the future count as well. Whether the credit was
    // there on the record's own date is tested by the trial ledger below.
    const Amount creditNow = Account(proposed.Account, LastDay).Credit;
    auto onlyCredit = [&](Amount wanted) -> std::string {
        if (wanted > creditNow)
            return "Account " + proposed.Account + " has only " + GroupedAmount(creditNow) +
                   " of credit";
        return {};
    };
    std::string fault;
    switch (proposed.Kind) {
        case JournalKind::Opening:
            if (s.OpeningCounts)
                fault = "The journal has its opening record already";
            break;
        case JournalKind::Posting:
            // An invoice found with record 0 does not block the posting; only one already named by
            // a standing posting or the opening does.
            if (const LedgerInvoice* held = s.Find(proposed.Invoice); held && held->Record != 0)
                fault = "Invoice " + proposed.Invoice + " is in the journal already (record " +
                        Number(held->Record) + "): the next number in \"win_f2.pas\" has been used";
            break;
        case JournalKind::Payment:
            fault = allocationFault();
            break;
        case JournalKind::Credit:
            fault = allocationFault();
            if (fault.empty())
                fault = onlyCredit(proposed.Total);
            break;
        case JournalKind::Refund:
            fault = onlyCredit(proposed.Total);
            break;
        case JournalKind::WriteOff: {
            const LedgerInvoice* invoice = s.Find(proposed.Invoice);
            if (invoice == nullptr || invoice->Record == 0)
                fault = "Invoice " + proposed.Invoice + " is not in the journal";
            else if (invoice->Account != proposed.Account)
                fault = "Invoice " + proposed.Invoice + " is account " +
                        std::string(invoice->Account) + "'s";
            else if (proposed.Total > OpenEver(*invoice))
                fault = OnlyOpen(proposed.Invoice, OpenEver(*invoice));
            break;
        }
        case JournalKind::Void:
            fault = VoidRefusal(proposed);
            break;
        case JournalKind::Cleared:
            break;
    }
    // The text is tried on a copy carrying the number the record would get, since `proposed` is
    // const. An empty text is taken as a record that cannot be written.
    JournalRecord numbered = proposed;
    numbered.Number = NextNumber();
    if (fault.empty() && JournalRecordText(numbered).empty())
        fault = "The " + std::string(KindWord(proposed.Kind)) +
                " record cannot be written: a text begins with \"#\" or holds a character that "
                "is not printed, or an amount or date is out of place";
    // A void stops here because VoidRefusal has already built its own trial ledger and tested the
    // credit day by day.
    if (!fault.empty() || proposed.Kind == JournalKind::Void)
        return fault;
    // Dated: a credit used or refunded before the money came in.
    std::vector<JournalRecord> records = s.Records;
    records.push_back(proposed);
    records.back().Number = NextNumber();
    // With 50.00 paid on the 10th, a refund of 50.00 dated the 5th passes the check on the total
    // credit, but here the credit is -50.00 on the 5th.
    const Ledger after(std::move(records), s.Posted, s.Terms, s.ReadingOpening);
    if (const LedgerAccount* account = after.state_->FindAccount(proposed.Account)) {
        if (const auto shortDay = FirstShortDay(*account))
            return "Account " + proposed.Account + " has only " +
                   GroupedAmount(Account(proposed.Account, shortDay->first).Credit) +
                   " of credit on " + IsoDateText(shortDay->first);
    }
    return {};
}

// Refuses a void that does not fit its target, then builds the ledger as it would be and compares
// it with the present one. Postings are checked first, then overpaid invoices, then the credit,
// each message naming records to void first.
std::string Ledger::VoidRefusal(const JournalRecord& proposed) const {
    const State& s = *state_;
    const JournalRecord* target = s.Record(proposed.Voids);
    if (target == nullptr)
        return "There is no record " + Number(proposed.Voids) + " to void";
    if (proposed.Account != target->Account || proposed.Total != target->Total)
        return "A void of record " + Number(target->Number) + " names its account " +
               target->Account + " and its amount " + FormatAmount(target->Total);
    // `VoidedBy` holds effective voids only, so a record whose void was itself voided can be
    // voided again.
    if (const auto by = s.VoidedBy.find(target->Number); by != s.VoidedBy.end())
        return "Record " + Number(target->Number) + " is voided already, by record " +
               Number(by->second);
    // Later records may rest on invoices that the opening names, and the loop below looks only at
    // postings being taken away. `back()` is valid because the target was found among the records.
    if (target->Kind == JournalKind::Opening && s.Records.back().Number != target->Number)
        return "Record " + Number(target->Number) +
               ", the opening, can be voided only while no other record follows it";
    std::vector<JournalRecord> records = s.Records;
    records.push_back(proposed);
    records.back().Number = NextNumber();
    const Ledger after(std::move(records), s.Posted, s.Terms, s.ReadingOpening);
    const State& a = *after.state_;
    // The records that pay or write off `invoice`, standing before the void and after it.
    auto paying = [&](std::string_view invoice) {
        std::vector<std::int64_t> numbers;
        for (std::size_t i = 0; i < s.Records.size(); ++i) {
            const JournalRecord& record = s.Records[i];
            // The new record is appended last, so index i means the same record in both states. A
            // record that this void removes or restores is not named, as the user cannot void it
            // first.
            if (!a.Effective[i] || !s.Effective[i])
                continue;
            const bool pays =
                std::any_of(record.Allocations.begin(), record.Allocations.end(),
                            [&](const Allocation& x) { return x.Invoice == invoice; });
            if (pays || (record.Kind == JournalKind::WriteOff && record.Invoice == invoice))
                numbers.push_back(record.Number);
        }
        return numbers;
    };
    // A void takes its record away, a void of a void puts one back, and so on down the chain:
    // every record whose standing changes is looked at.
    for (std::size_t i = 0; i < s.Records.size(); ++i) {
        const JournalRecord& record = s.Records[i];
        // If record 6 voids payment 5, voiding 6 changes both: 6 stops counting and 5 counts
        // again.
        if (s.Effective[i] == a.Effective[i])
            continue;
        // A posting cannot go while payments, credits or write-offs still rest on its invoice.
        if (s.Effective[i] && record.Kind == JournalKind::Posting) {
            if (const std::vector<std::int64_t> numbers = paying(record.Invoice); !numbers.empty())
                return VoidFirst(numbers, "pays or writes off invoice " + record.Invoice,
                                 "pay or write off invoice " + record.Invoice);
        }
        if (a.Effective[i]) {
            if (std::string fault = RestoredRefusal(a, record); !fault.empty())
                return fault;
            // A restored posting must not meet another standing posting of the same number, or the
            // invoice would be posted twice.
            for (std::size_t j = 0; j < s.Records.size() && record.Kind == JournalKind::Posting;
                 ++j) {
                const JournalRecord& other = s.Records[j];
                if (j != i && a.Effective[j] && other.Kind == JournalKind::Posting &&
                    other.Invoice == record.Invoice)
                    return VoidFirst({other.Number}, "posts invoice " + record.Invoice + " again",
                                     "");
            }
        }
    }
    const LedgerAccount* account = a.FindAccount(target->Account);
    if (account == nullptr)
        return {};
    for (std::size_t index : account->Invoices) {
        const LedgerInvoice& invoice = a.Invoices[index];
        const std::string number(invoice.Invoice);
        // Restoring a payment can overpay: on an invoice of 100.00, a voided 80.00 was replaced by
        // 50.00, and putting the 80.00 back leaves -30.00. `paying` then names the 50.00 record,
        // not the restored one.
        if (!invoice.Settled && invoice.Total > Amount() && OpenEver(invoice) < Amount())
            return VoidFirst(paying(number), "pays invoice " + number, "pay invoice " + number) +
                   ", which would be paid above its total";
    }
    // A payment of 100.00 that allocates 60.00 leaves 40.00 of credit; if 30.00 of it was
    // refunded, voiding the payment leaves -30.00. Every other standing credit or refund record of
    // the account is named, whatever its date.
    if (FirstShortDay(*account)) {
        std::vector<std::int64_t> users;
        for (std::size_t i = 0; i < s.Records.size(); ++i) {
            const JournalRecord& record = s.Records[i];
            if (s.Effective[i] && record.Account == target->Account &&
                record.Number != target->Number &&
                (record.Kind == JournalKind::Credit || record.Kind == JournalKind::Refund))
                users.push_back(record.Number);
        }
        // The size is tested first, so `users[0]` is read only when it exists.
        const bool refunds = users.size() == 1 && s.Record(users[0])->Kind == JournalKind::Refund;
        return VoidFirst(users, refunds ? "refunds this credit" : "uses this credit",
                         "use this credit");
    }
    return {};
}

}  // namespace tw
