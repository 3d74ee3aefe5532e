// The terms and due date an invoice shows and is posted with: the invoice date (or, when it
// does not read as a date, the posting date) plus the days of the account's terms. Shown only
// while the shop keeps a receivables journal. Not responsible for drawing them.
#pragma once

#include <string_view>

#include "model/CalendarDate.h"
#include "model/CurrentInvoice.h"
#include "platform/Host.h"
#include "receivables/PaymentTerms.h"

namespace tw {

CalendarDate DueDateOf(std::string_view invoiceDateText, CalendarDate posted, int days);

// TermsText and DueDateText of the invoice being composed, as if it were posted today; both
// empty while there is no journal.
void SetInvoiceTerms(Host& host, CurrentInvoice& invoice);

}  // namespace tw
