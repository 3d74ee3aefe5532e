// "Unpaid Invoices": who owes what as of a date, on as many pages as it takes, through the
// print dialog as the report is. Records nothing, changes no file and nothing of the invoice
// on screen.
#pragma once

#include <vector>

#include "model/CalendarDate.h"
#include "platform/Host.h"
#include "receivables/Ledger.h"
#include "report/PagedLayout.h"
#include "report/ShopLedger.h"

namespace tw {

// Asks the as-of date (today offered), then prints.
void RunUnpaidInvoices(Host& host);

// Every account with money open or credit, in the ledger's order, in a block of its own: its
// account and company lines, each open invoice (oldest due first) with its invoice date, due
// date, days past due, amount, paid and open, then the account's totals (AMOUNT, PAID and OPEN
// summed, and the balance in its buckets, the credit counted off). A block goes on to the next
// page as the report's do; the shop's totals over every account end the list. The title
// carries the as-of date; every page ends with "Page N of M".
// `accounts` are the ledger's Accounts(asOf).
void DrawUnpaidInvoices(const std::vector<AccountStanding>& accounts,
                        const CustomersOnFile& customers, CalendarDate asOf, ReportPages& pages);

}  // namespace tw
