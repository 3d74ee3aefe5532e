/*
 * Builds one write-off record step by step: the books supply the account's standing, the user
 * picks an open invoice and gives a reason, and the amount follows from that invoice. A step that
 * is refused or declined returns early, so RecordInBooks is reached only after the record passes
 * the books' own check and the user confirms it.
 */
#include "entry/WriteOff.h"

#include <string>

#include "entry/EntrySteps.h"
#include "entry/ReceivablesSteps.h"
#include "model/CalendarDate.h"

namespace tw {

namespace {

constexpr std::string_view Caption = "WRITE OFF";

}  // namespace

// The whole open balance goes: a part of it is a payment or a credit, not a write-off.
void RunWriteOff(Host& host, CurrentInvoice& invoice) {
    JournalRecord writeOff;
    std::optional<entry::Books> books =
        entry::OpenBooksForAccount(host, invoice, Caption, JournalKind::WriteOff, writeOff);
    if (!books)
        return;
    // Account and Date are not set in this function; they must come from OpenBooksForAccount.
    const AccountStanding standing = books->Figures.Account(writeOff.Account, writeOff.Date);
    if (standing.OpenInvoices.empty()) {
        entry::Refuse(host, writeOff.Account + " has no open invoice.");
        return;
    }
    // The first open invoice is the suggested answer; front() needs the empty check above.
    writeOff.Invoice = standing.OpenInvoices.front().Invoice;
    if (!entry::Ask(host, Caption,
                    writeOff.Account + " owes " + entry::Money(standing.Balance) + ". Invoice:",
                    writeOff.Invoice, entry::ShortTextCapacity)) {
        return;
    }
    // Points into `standing`, which must outlive it. The answer has to match an open invoice's
    // text exactly, or this stays null.
    const InvoiceStanding* open = nullptr;
    for (const InvoiceStanding& each : standing.OpenInvoices) {
        if (each.Invoice == writeOff.Invoice)
            open = &each;
    }
    if (!open) {
        entry::Refuse(host, "Invoice " + writeOff.Invoice + " of " + writeOff.Account +
                                " is not open.\r\rNothing was recorded.");
        return;
    }
    // Taken from the standing, never typed: an invoice with 12.50 open gives a Total of 12.50.
    writeOff.Total = open->Open;
    writeOff.Reference = "bad debt";
    if (!entry::AskJournalText(host, Caption,
                               writeOff.Account + ": invoice " + writeOff.Invoice + " open " +
                                   entry::Money(open->Open) + ". Reason:",
                               writeOff.Reference, entry::LongTextCapacity)) {
        return;
    }
    // Runs once the record is filled in and before the confirmation; an empty text means no
    // objection.
    if (const std::string refusal = books->Figures.Refusal(writeOff); !refusal.empty()) {
        entry::Refuse(host, refusal);
        return;
    }
    if (!entry::Confirm(host, Caption,
                        "Write off " + entry::Money(writeOff.Total) + " open on invoice " +
                            writeOff.Invoice + " of " + writeOff.Account + " on " +
                            IsoDateText(writeOff.Date) + ", reason: " + writeOff.Reference + "?")) {
        return;
    }
    const std::int64_t number = entry::RecordInBooks(host, *books, writeOff);
    entry::Recorded(host, "Written Off",
                    "Write-off " + std::to_string(number) + " recorded: invoice " +
                        writeOff.Invoice + " no longer owes " + entry::Money(writeOff.Total) + ".");
}

}  // namespace tw
