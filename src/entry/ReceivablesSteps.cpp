/*
 * Carries a receivables command from its first question to its one write. OpenBooks turns the
 * journal, the posted invoices and the payment terms into a ledger; the prompts then fill a
 * JournalRecord field by field, ApplyMoney spreads its money over open invoices, and RecordInBooks
 * numbers and writes it. A cancelled or refused step comes back as false or nothing, with any
 * error box already shown, so the command only has to return and drop its half-filled record. The
 * Books made at the start must be the one handed to RecordInBooks, because it carries the opening
 * record still to be written.
 */
#include "entry/ReceivablesSteps.h"

#include <algorithm>
#include <cctype>
#include <span>
#include <utility>

#include "datafiles/CustomerFile.h"
#include "datafiles/DataFileNames.h"
#include "entry/EntrySteps.h"
#include "model/CalendarDate.h"
#include "receivables/JournalFile.h"
#include "receivables/MoneyText.h"
#include "receivables/PaymentTerms.h"

namespace tw::entry {

namespace {

// The prompt takes one character less than its capacity: 11 leaves exactly the ten of YYYY-MM-DD,
// and 31 leaves 30 for a reference.
constexpr int AmountCapacity = 16;
constexpr int DateCapacity = 11;
constexpr int ReferenceCapacity = 31;
// The most allocations a question lists one by one; the rest it counts.
constexpr std::size_t ListedAllocations = 12;

Amount SumOf(const std::vector<Allocation>& allocations) {
    Amount sum;
    for (const Allocation& allocation : allocations) sum += allocation.Paid;
    return sum;
}

std::string Lowered(std::string_view text) {
    std::string lowered;
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which accented Latin-1 letters have where char is signed.
    for (char c : text) lowered += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lowered;
}

// Strips spaces only, not tabs. For "  A100 " the first kept index is 2 and the last 5, so four
// characters are copied; a text of spaces alone gives an empty string.
std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// The opening choice as the journal writes it, from what was typed; empty when it is none.
std::string OpeningChoiceOf(std::string_view typed) {
    const std::string word = Lowered(Trimmed(typed));
    if (word == "open" || word == "settled")
        return word;
    // The typed date itself becomes part of the choice once it reads as a real day: " 2026-12-31"
    // gives "settled-to 2026-12-31".
    if (ReadIsoDate(word))
        return "settled-to " + word;
    return {};
}

// How the invoices posted before the journal count; empty when the user cancelled.
std::string AskOpeningChoice(Host& host, std::string_view caption, std::size_t posted) {
    host.MessageBox(Owner::MainWindow(),
                    "This shop has " + std::to_string(posted) +
                        (posted == 1 ? " posted invoice" : " posted invoices") +
                        " and no receivables journal yet.\r\r"
                        "Say how they count, before anything is recorded:\r"
                        "  open: each is still owed (nothing is hidden);\r"
                        "  settled: each is paid;\r"
                        "  a date YYYY-MM-DD: those dated up to it are paid, later ones open.",
                    "Invoices Posted So Far", MessageIcon::Information, MessageButtons::Ok);
    std::string typed = "open";
    if (!Ask(host, caption, "open, settled, or a date YYYY-MM-DD:", typed, DateCapacity))
        return {};
    // An unusable answer and a Cancel both end as an empty string; only the unusable answer gets a
    // box, and OpenBooks stops on either.
    std::string choice = OpeningChoiceOf(typed);
    if (choice.empty())
        Refuse(host, "Answer open, settled, or a date as 2026-12-31.\r\rNothing was recorded.");
    return choice;
}

// Builds the question for both the automatic offer and the hand-made list. With 14 allocations it
// shows 12 lines, then "and 2 more", then a blank line and the totals. The closing sentence names
// the first and last entries in list order.
std::string ApplicationText(const std::vector<Allocation>& allocations, Amount left) {
    std::string text;
    for (std::size_t i = 0; i < allocations.size() && i < ListedAllocations; ++i)
        text += "Invoice " + allocations[i].Invoice + ": " + Money(allocations[i].Paid) + "\r";
    if (allocations.size() > ListedAllocations)
        text += "and " + std::to_string(allocations.size() - ListedAllocations) + " more\r";
    if (!text.empty())
        text += "\r";
    const Amount applied = SumOf(allocations);
    if (allocations.empty())
        return text + "Apply nothing, " + Money(left) + " left as credit?";
    text += "Apply " + Money(applied) + " to invoice";
    if (allocations.size() == 1)
        text += " " + allocations.front().Invoice;
    else
        text += "s " + allocations.front().Invoice + " to " + allocations.back().Invoice;
    return text + ", " + Money(left) + " left as credit?";
}

// The open balance of `invoice` among the account's open invoices; nothing when it is none.
std::optional<Amount> OpenOn(const AccountStanding& standing, std::string_view invoice) {
    // No value means the invoice is not among the open ones, which is different from an open
    // balance of zero; ApplyMoney then leaves the balance out of its prompt.
    for (const InvoiceStanding& open : standing.OpenInvoices) {
        if (open.Invoice == invoice)
            return open.Open;
    }
    return std::nullopt;
}

// The oldest due invoice of the account that no allocation names yet.
std::string NextUnallocated(const AccountStanding& standing,
                            const std::vector<Allocation>& allocations) {
    // Relies on the ledger's order of OpenInvoices for "oldest". An empty result leaves the
    // invoice prompt blank, and confirming it blank ends the allocation.
    for (const InvoiceStanding& open : standing.OpenInvoices) {
        const bool taken = std::any_of(
            allocations.begin(), allocations.end(),
            [&](const Allocation& allocation) { return allocation.Invoice == open.Invoice; });
        if (!taken && open.Open > Amount())
            return open.Invoice;
    }
    return {};
}

// The record `proposed` would be with `chosen` and one more allocation.
JournalRecord WithAllocation(const JournalRecord& proposed, const std::vector<Allocation>& chosen,
                             Allocation more) {
    // Works on a copy, so a candidate the ledger refuses leaves both the proposed record and the
    // allocations chosen so far as they were.
    JournalRecord candidate = proposed;
    candidate.Allocations = chosen;
    candidate.Allocations.push_back(std::move(more));
    // A credit application is worth just what it applies, so its total follows the sum: 30.00
    // already chosen plus 20.00 more makes 50.00, whatever credit was available. Other kinds keep
    // the total they came with.
    if (candidate.Kind == JournalKind::Credit)
        candidate.Total = SumOf(candidate.Allocations);
    return candidate;
}

}  // namespace

std::string Money(Amount amount) {
    return GroupedAmount(amount);
}

CalendarDate TodayOf(Host& host) {
    return host.Today();
}

void Refuse(Host& host, std::string_view text) {
    RejectInput(host, text);
}

bool Confirm(Host& host, std::string_view caption, std::string_view text) {
    return host.MessageBox(Owner::MainWindow(), text, caption, MessageIcon::Question,
                           MessageButtons::YesNo) == MessageResult::Yes;
}

void Recorded(Host& host, std::string_view caption, std::string_view text) {
    host.MessageBox(Owner::MainWindow(), text, caption, MessageIcon::Information,
                    MessageButtons::Ok);
}

std::optional<Books> OpenBooks(Host& host, std::string_view caption) {
    JournalRead read = ReadJournal(host);
    // One unreadable line stops the command before any figure is computed, since a balance that
    // left a record out would be wrong. Only the first fault is shown.
    if (!read.Faults.empty()) {
        Refuse(host,
               "Line " + std::to_string(read.Faults.front().Line) +
                   " of \"receivables-journal.pas\" does not read: " + read.Faults.front().Text +
                   "\r\rNothing was recorded; tallywick --check names every such line.");
        return std::nullopt;
    }
    std::vector<PostedInvoiceSummary> posted = ReadPostedInvoiceSummaries(host);
    std::optional<JournalRecord> opening;
    if (!JournalExists(host)) {
        // With nothing posted there is nothing to classify, so the question is skipped and the
        // opening is "open".
        const std::string choice =
            posted.empty() ? std::string("open") : AskOpeningChoice(host, caption, posted.size());
        if (choice.empty())
            return std::nullopt;
        opening = MakeOpening(posted, choice, TodayOf(host));
        // The ledger gets the opening in memory although no file exists yet, so the balances the
        // user sees already reflect the answer just given.
        read.Records = {*opening};
    }
    // The posted invoices are moved away here, so MakeOpening has to read them before this point.
    return Books{Ledger(std::move(read.Records), std::move(posted), ReadPaymentTerms(host)),
                 std::move(opening)};
}

std::optional<Books> OpenBooksForAccount(Host& host, const CurrentInvoice& invoice,
                                         std::string_view caption, JournalKind kind,
                                         JournalRecord& record) {
    std::optional<Books> books = OpenBooks(host, caption);
    if (!books)
        return std::nullopt;
    record.Kind = kind;
    // Today is provisional: commands use it for the first figures they show, and AskHowPaid may
    // replace it with the date typed.
    record.Date = TodayOf(host);
    if (!AskAccount(host, *books, invoice, caption, record.Account))
        return std::nullopt;
    return books;
}

std::int64_t RecordInBooks(Host& host, Books& books, JournalRecord record) {
    // The record is a by-value copy, so the caller's own record does not receive the number; it
    // has to use the returned one.
    record.Number = books.Figures.NextNumber();
    if (!books.Opening) {
        AppendJournalRecord(host, record);
        return record.Number;
    }
    // The journal is made holding both records at once, never with the opening alone.
    CreateJournalWithOpening(host, *books.Opening, std::span(&record, 1));
    // The opening is now on file. Clearing it makes a further call with these books append to the
    // journal instead of creating it again.
    books.Opening.reset();
    return record.Number;
}

bool AskAccount(Host& host, const Books& books, const CurrentInvoice& invoice,
                std::string_view caption, std::string& account) {
    // The number of the customer loaded on the invoice is preferred; the account text serves only
    // when that number is empty.
    account = invoice.Customer.AccountNumber.empty() ? invoice.AccountText
                                                     : invoice.Customer.AccountNumber;
    if (!Ask(host, caption, "Enter Account No:", account, ShortTextCapacity))
        return false;
    if (!account.empty() && FindCustomer(host, account).Found)
        return true;
    // An account missing from the customer file still passes if the books hold something for it: a
    // deleted customer with 25.00 credit can be refunded, while one with no open invoice and zero
    // credit is refused.
    const AccountStanding standing = books.Figures.Account(account, TodayOf(host));
    if (!account.empty() && (!standing.OpenInvoices.empty() || standing.Credit != Amount()))
        return true;
    Refuse(host, "Cannot find Account");
    return false;
}

bool AskMoney(Host& host, std::string_view caption, std::string_view prompt, Amount offered,
              Amount& value) {
    // An offer of zero or less starts the prompt blank, because the amount must be above 0 and
    // such an offer could not be confirmed.
    std::string text = offered > Amount() ? FormatAmount(offered) : std::string();
    if (!Ask(host, caption, prompt, text, AmountCapacity))
        return false;
    if (ReadMoneyTyped(text, value))
        return true;
    Refuse(host,
           "An amount is above 0, with at most two decimals: 1234.50.\r\r"
           "Nothing was recorded.");
    return false;
}

bool AskDate(Host& host, std::string_view caption, std::string_view prompt, CalendarDate& date) {
    std::string text = IsoDateText(TodayOf(host));
    if (!Ask(host, caption, prompt, text, DateCapacity))
        return false;
    // The caller's date is changed only when the text reads as a real day; after a cancel or a
    // refusal it keeps its earlier value.
    if (const std::optional<CalendarDate> typed = ReadIsoDate(Trimmed(text))) {
        date = *typed;
        return true;
    }
    Refuse(host, "A date is a real day written YYYY-MM-DD: 2027-01-03.\r\rNothing was recorded.");
    return false;
}

bool AskMethod(Host& host, std::string_view caption, std::string_view account,
               std::string& method) {
    std::string text(PaymentMethods[0]);
    if (!Ask(host, caption, std::string(account) + ": check, cash, card, transfer or other:", text,
             ShortTextCapacity))
        return false;
    const std::string typed = Lowered(Trimmed(text));
    for (std::string_view word : PaymentMethods) {
        // The first match in list order wins, so "ca" gives cash and "car" gives card, and the
        // full word is stored. Without the empty test a blank answer would match the first word,
        // as every word starts with an empty text.
        if (!typed.empty() && word.starts_with(typed)) {
            method = word;
            return true;
        }
    }
    Refuse(host, "The method is check, cash, card, transfer or other.\r\rNothing was recorded.");
    return false;
}

bool AskHowPaid(Host& host, std::string_view caption, std::string_view datePrompt,
                JournalRecord& record) {
    // The && chain stops at the first prompt that fails, so later ones are not shown. Fields
    // filled before that stay in the record.
    return AskDate(host, caption, record.Account + ": " + std::string(datePrompt), record.Date) &&
           AskMethod(host, caption, record.Account, record.Method) &&
           AskJournalText(host, caption,
                          record.Account + ": reference (a check number):", record.Reference,
                          ReferenceCapacity);
}

std::string HowPaid(const JournalRecord& record) {
    std::string text = " on " + IsoDateText(record.Date) + " by " + record.Method;
    if (!record.Reference.empty())
        text += " " + record.Reference;
    return text;
}

bool AskJournalText(Host& host, std::string_view caption, std::string_view prompt,
                    std::string& text, int capacity) {
    if (!Ask(host, caption, prompt, text, capacity))
        return false;
    // Blank is accepted before the character check, which makes such a text optional; HowPaid then
    // leaves the reference out.
    if (text.empty() || IsJournalText(text))
        return true;
    Refuse(host,
           "A text here may not begin with \"#\" nor hold a control character.\r\r"
           "Nothing was recorded.");
    return false;
}

// Offers the ledger's own split first and falls back to choosing by hand on No. The record's kind,
// account, date and total must be set beforehand; its allocations, and a credit's total, are
// changed only after a Yes.
bool ApplyMoney(Host& host, const Books& books, std::string_view caption, std::string_view what,
                JournalRecord& proposed) {
    const bool credit = proposed.Kind == JournalKind::Credit;
    const Amount amount = proposed.Total;
    // The later of the two dates is used: a payment dated 3 January but entered on the 10th is set
    // against the invoices as they stand on the 10th, and one dated ahead against its own date.
    const CalendarDate asOf = std::max(proposed.Date, TodayOf(host));
    const std::string opening = std::string(what) + "\r\r";

    std::vector<Allocation> offer = books.Figures.OldestFirst(proposed.Account, amount, asOf);
    if (Confirm(host, caption, opening + ApplicationText(offer, amount - SumOf(offer)))) {
        proposed.Allocations = std::move(offer);
        if (credit)
            proposed.Total = SumOf(proposed.Allocations);
        // A Yes to applying nothing still makes a valid payment, kept whole as credit, but a
        // credit application without allocations would record nothing, so it ends the command.
        return !(credit && proposed.Allocations.empty());
    }

    // Taken once, before the loop, so the balances shown do not include the allocations being
    // chosen; NextUnallocated skips the invoices already named.
    const AccountStanding standing = books.Figures.Account(proposed.Account, asOf);
    std::vector<Allocation> chosen;
    // What is left is recomputed after each pass, also after a continue. Of 200.00, giving 120.00
    // to one invoice leaves 80.00 for the next; a refused entry leaves the amount unchanged and
    // asks again.
    for (Amount left = amount; left > Amount(); left = amount - SumOf(chosen)) {
        std::string invoice = NextUnallocated(standing, chosen);
        if (!Ask(host, caption, proposed.Account + ": " + Money(left) + " left. Invoice:", invoice,
                 ShortTextCapacity)) {
            return false;
        }
        invoice = Trimmed(invoice);
        if (invoice.empty())
            break;
        // An invoice that can take nothing of this money (another account's, one the journal
        // does not hold, one already named, one paid) is refused before any amount is asked.
        const Amount cent = Amount::FromCents(1);
        if (const std::string refusal =
                books.Figures.Refusal(WithAllocation(proposed, chosen, {invoice, cent}));
            !refusal.empty()) {
            RejectInput(host, refusal);
            continue;
        }
        const std::optional<Amount> open = OpenOn(standing, invoice);
        Amount paid;
        const std::string prompt = proposed.Account + ": invoice " + invoice +
                                   (open ? " open " + Money(*open) : std::string()) + ". Apply:";
        // Offers the smaller of the balance and the money left: 120.00 open with 80.00 left offers
        // 80.00. A cancelled or unreadable amount ends the whole command, unlike the refusals in
        // this loop, which ask again.
        if (!AskMoney(host, caption, prompt, open ? std::min(*open, left) : left, paid))
            return false;
        // Checked here because a credit candidate's total grows with its allocations, so the total
        // alone could not show that more was given than is available.
        if (paid > left) {
            RejectInput(host, "Only " + Money(left) + " is left to apply; invoice " + invoice +
                                  " is not given " + Money(paid) + ".");
            continue;
        }
        JournalRecord candidate = WithAllocation(proposed, chosen, {invoice, paid});
        // The one-cent trial only cleared the invoice; this second check puts the real amount to
        // the ledger.
        if (const std::string refusal = books.Figures.Refusal(candidate); !refusal.empty()) {
            RejectInput(host, refusal);
            continue;
        }
        chosen = std::move(candidate.Allocations);
    }
    if (credit && chosen.empty())
        return false;
    // A No here returns false and drops the hand-made list; the loop is not entered again.
    if (!Confirm(host, caption, opening + ApplicationText(chosen, amount - SumOf(chosen))))
        return false;
    proposed.Allocations = std::move(chosen);
    if (credit)
        proposed.Total = SumOf(proposed.Allocations);
    return true;
}

}  // namespace tw::entry
