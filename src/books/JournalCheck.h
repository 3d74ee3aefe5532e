// The check's reading of the receivables journal: each record replayed in file order against
// what the records before it left (what each invoice has open, the credit of each account,
// which records are voided), so that a fault is named at the line of the record that makes
// it, as the ledger would have refused it: a record that does not read; an allocation above
// what was open, to an unknown invoice, to another account's invoice or twice in one record;
// a void of an unknown or already voided record, or one that leaves a credit below 0; a
// refund or an applied credit above the credit; two posting records of one number; a posting
// record whose total differs from the invoice's in "win_f6.pas" (errors); a payment dated
// before the invoice it pays, an invoice posted after the opening without a posting record,
// and a posting record whose invoice is gone without a "cleared" record after it (warnings).
// Not responsible for the journal's format (JournalRecord) nor for the figures (Ledger).
#pragma once

#include <vector>

#include "books/ShopCheck.h"
#include "platform/Host.h"

namespace tw {

// Adds the faults of the journal of the shop in the working directory, when it has one.
void CheckReceivablesJournal(Host& host, std::vector<ShopFault>& faults);

}  // namespace tw
