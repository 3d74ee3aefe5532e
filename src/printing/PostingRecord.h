// Posting's second append: once the shop keeps a receivables journal, an invoice posted to
// "win_f6.pas" is also recorded in the journal with its account, invoice date, posting date,
// due date and grand total, so its due date never moves when the terms change later. Not
// responsible for the invoice database's own record (datafiles/PostInvoice.h).
#pragma once

#include <string>

#include "model/CurrentInvoice.h"
#include "platform/Host.h"

namespace tw {

// Why the invoice on screen may not be posted: its number is one the journal already holds
// (a number set back in "win_f2.pas"). Empty when it may, and always without a journal.
std::string PostingRefusal(Host& host, const CurrentInvoice& invoice);

// After the invoice's record in "win_f6.pas" is synced: the posting record, when a journal
// exists; nothing otherwise.
void AppendPostingRecord(Host& host, const CurrentInvoice& invoice);

}  // namespace tw
