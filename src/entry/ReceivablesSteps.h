// The steps the commands of "Pa&yments" share: the books as they stand (the journal read, the
// posted invoices and the terms, in a ledger), the opening question of a shop that has no
// journal yet, the prompts of an account, an amount, a date and a method, the application of
// money to open invoices, and the one write of a command. Nothing here writes before the
// command's last question is answered Yes; the invoice on screen is never touched.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/CurrentInvoice.h"
#include "platform/Host.h"
#include "receivables/JournalRecord.h"
#include "receivables/Ledger.h"

namespace tw::entry {

// The ledger of one command, and the opening record still to be written when the shop has
// no journal: it is created with the command's record, or not at all.
struct Books {
    Ledger Figures;
    std::optional<JournalRecord> Opening;
};

// Reads the books. On a shop without a journal, asks first how the invoices posted so far
// count (all open, all settled, or settled up to a date) when there are any. Nothing when the
// user cancels or the journal holds a record that does not read (the box says where).
std::optional<Books> OpenBooks(Host& host, std::string_view caption);

// OpenBooks, then a new `record` of `kind` dated today and the account prompt (AskAccount).
std::optional<Books> OpenBooksForAccount(Host& host, const CurrentInvoice& invoice,
                                         std::string_view caption, JournalKind kind,
                                         JournalRecord& record);

// Writes the opening record when it is pending, then appends `record` under the next number;
// returns the number the record was given.
std::int64_t RecordInBooks(Host& host, Books& books, JournalRecord record);

// The account prompt, offering the account of the invoice on screen. Takes an account on file,
// or one the books still show money for (a customer since deleted). False when cancelled or
// refused (the box said why).
bool AskAccount(Host& host, const Books& books, const CurrentInvoice& invoice,
                std::string_view caption, std::string& account);

// An amount above 0 with at most two decimals, offering `offered`; refused otherwise.
bool AskMoney(Host& host, std::string_view caption, std::string_view prompt, Amount offered,
              Amount& value);

// A date YYYY-MM-DD, offering today.
bool AskDate(Host& host, std::string_view caption, std::string_view prompt, CalendarDate& date);

// One of check, cash, card, transfer, other, by any leading part of its word in any case (the
// first in that order that it begins: "c" is check); offers check.
bool AskMethod(Host& host, std::string_view caption, std::string_view account, std::string& method);

// The date (`datePrompt`, after the account), the method and the reference of money received
// or paid out, each prompt naming the account.
bool AskHowPaid(Host& host, std::string_view caption, std::string_view datePrompt,
                JournalRecord& record);

// " on 2027-01-03 by check 5521": the date, method and reference, for a question.
std::string HowPaid(const JournalRecord& record);

// A text of the journal (Latin-1, printable, not starting with '#'), offering `text`.
bool AskJournalText(Host& host, std::string_view caption, std::string_view prompt,
                    std::string& text, int capacity);

// The money `amount` of `account`, dated `date`, applied to its open invoices: first offered
// whole, oldest due first, in one Yes/No question (`what` opens it: "Payment 50.00 from A100
// on 2027-01-03 by check 1234."); on No, invoice by invoice, each refused allocation named,
// then one last Yes/No. `proposed` holds the record's other fields and receives the
// allocations. False when the user declined at the end or cancelled a prompt.
bool ApplyMoney(Host& host, const Books& books, std::string_view caption, std::string_view what,
                JournalRecord& proposed);

// "1,234.00".
std::string Money(Amount amount);

// The error box of a refusal, after which the command ends.
void Refuse(Host& host, std::string_view text);

// The Yes/No question that ends a command; true on Yes.
bool Confirm(Host& host, std::string_view caption, std::string_view text);

// The closing box: what was recorded, under its number.
void Recorded(Host& host, std::string_view caption, std::string_view text);

// Today as the host gives it.
CalendarDate TodayOf(Host& host);

}  // namespace tw::entry
