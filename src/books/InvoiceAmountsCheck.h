// The check of a posted record's amounts: each line total against quantity x price, and the
// sub total and grand total against the record's lines, as the check of the invoice database
// asks for every record whose item lines read as nine columns. Warnings only.
#pragma once

#include "books/CappedFaults.h"
#include "books/DatabaseFaults.h"
#include "datafiles/PostedInvoiceReader.h"

namespace tw {

// The faults of the amounts of `invoice`, added to `faults` in line order of the record.
void CheckInvoiceAmounts(const PostedInvoice& invoice, CappedFaults& faults);

}  // namespace tw
