// "Enter &Terms": the days an invoice is due after its date, 0 (due on receipt) to 365, for
// the shop or for one account; an empty answer for an account returns it to the shop's.
// Kept in "payment-terms.pas"; invoices already posted keep the due date they were posted with.
#pragma once

#include "platform/Host.h"

namespace tw {

void RunEnterTerms(Host& host);

}  // namespace tw
