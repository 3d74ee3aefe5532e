// The steps that the catalogue and the manual invoice share: the header chain, the code and
// quantity prompts, recording a line, and the end of an entry. Each step that can end the
// command returns false when it does; the caller then ends through EndEntry.
// Not responsible for where a line's description, price and taxability come from.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "model/CurrentInvoice.h"
#include "platform/Host.h"

namespace tw::entry {

// Capacities of the prompts, counting one place for the end of the text: the ten-character
// texts (account, dates, purchase order, code, price, quantity, tax) and the fifty-character
// ones (description, invoice date).
inline constexpr int ShortTextCapacity = 11;
inline constexpr int LongTextCapacity = 51;

inline constexpr std::string_view ErrorCaption = "ERROR";

// A prompt owned by the main window; true when the user confirmed it.
bool Ask(Host& host, std::string_view caption, std::string_view prompt, std::string& text,
         int capacity);

// The error box of a rejected input, after which the command ends.
void RejectInput(Host& host, std::string_view text, std::string_view caption = ErrorCaption);

// A prompt whose answer may not be empty: an empty text gets the error box `whenEmpty`.
// True when the user confirmed a text that has characters (spaces count).
bool AskNotEmpty(Host& host, std::string_view caption, std::string_view prompt, std::string& text,
                 int capacity, std::string_view whenEmpty);

// The error box that asks whether to go on with a zero amount; true on Yes.
bool ContinueWithZero(Host& host, std::string_view text);

// Reset, account, customer, order date, invoice date, purchase order, new item list.
// `cannotFindAccountCaption` is the one point where the two entries' headers differ.
bool EnterInvoiceHeader(Host& host, CurrentInvoice& invoice,
                        std::string_view cannotFindAccountCaption);

// The code prompt; an empty code is rejected.
bool EnterProductCode(Host& host, CurrentInvoice& invoice);

// Price becomes `priceText` read as an amount; a price of 0, also from a text that does not
// read, is questioned. False when the user chose not to go on.
bool TakePrice(Host& host, CurrentInvoice& invoice, std::string_view priceText);

// The quantity prompt; an empty text is rejected, a zero quantity questioned.
bool EnterQuantity(Host& host, CurrentInvoice& invoice);

// With the line's quantity, price and taxability set: refuses with the error box a line whose
// total or tax, or the invoice's totals after it, would not fit the invoice database's columns.
// True when the line may be recorded.
bool LineAmountsFit(Host& host, const CurrentInvoice& invoice);

// The most lines an invoice holds: the rows its page has room for above the double rule.
inline constexpr std::size_t MostInvoiceLines = 21;

// Records the line being entered. Asks "Do another Product?" first and marks the line "END" on
// No; the line that fills the invoice is marked "END" unasked, and a box says that further
// lines go on a new invoice. True when the user wants another line.
bool RecordLineAskingForMore(Host& host, CurrentInvoice& invoice);

// Every end of an entry, whatever the path: the logo may show again and the whole page is
// repainted at once, so what the window shows is what the invoice now holds.
void EndEntry(Host& host, CurrentInvoice& invoice);

}  // namespace tw::entry
