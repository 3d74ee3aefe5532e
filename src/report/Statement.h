// "Statement": one account's page (or pages) as of a date, to go to the customer: the bill-to
// as the invoice shows it, each open invoice, the credit and where it came from, the buckets,
// the balance due standing out as an invoice's grand total does, and the records of the last
// 90 days with their numbers. Records nothing and changes no file.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "model/CalendarDate.h"
#include "model/CurrentInvoice.h"
#include "platform/Host.h"
#include "receivables/Ledger.h"
#include "report/PagedLayout.h"
#include "report/ShopLedger.h"

namespace tw {

// The records a statement lists: those dated from 89 days before its date up to that date.
inline constexpr int RecentDays = 90;

struct StatementFacts {
    std::string Account;
    CustomerRecord BillTo;  // as the invoice shows it; the account number alone when not on file
    CalendarDate AsOf;
    std::string Terms;  // "Net 30", "Due on receipt"
    AccountStanding Standing;
    std::vector<CreditSource> Credits;
    std::vector<const JournalRecord*> Recent;  // views of the ledger's records
    std::set<std::int64_t> Voided;             // of Recent, those a void as of AsOf removes
};

// Nothing when the account is neither on file nor named by any posted invoice or record.
std::optional<StatementFacts> GatherStatement(const ShopLedger& shop,
                                              const CustomersOnFile& customers,
                                              std::string_view account, CalendarDate asOf);

void DrawStatement(const StatementFacts& facts, ReportPages& pages);

// Asks for the account (the one on screen offered) and the as-of date, then prints.
void RunStatement(Host& host, CurrentInvoice& invoice);

}  // namespace tw
