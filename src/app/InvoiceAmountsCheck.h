// The check of a posted record's amounts: each line total against quantity x price, and the
// sub total and grand total against the record's lines, as the check of the invoice database
// asks for every record whose item lines read as nine columns. Warnings only.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/ShopCheck.h"
#include "datafiles/DataFileNames.h"
#include "datafiles/PostedInvoiceReader.h"

namespace tw {

// A fault of "win_f6.pas" at `line`.
inline void AddDatabaseFault(std::vector<ShopFault>& faults, int line, bool error,
                             std::string text) {
    faults.push_back(ShopFault{std::string(InvoiceDatabaseFileName), line, error, std::move(text)});
}

// The faults of the amounts of `invoice`, added to `faults` in line order of the record.
void CheckInvoiceAmounts(const PostedInvoice& invoice, std::vector<ShopFault>& faults);

}  // namespace tw
