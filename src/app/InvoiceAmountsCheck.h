// The check of a posted record's amounts: each line total against quantity x price, and the
// sub total and grand total against the record's lines, as the check of the invoice database
// asks for every record whose item lines read as nine columns. Warnings only.
#pragma once

#include <cstddef>

#include "app/CappedFaults.h"
#include "app/ShopCheck.h"
#include "datafiles/DataFileNames.h"
#include "datafiles/PostedInvoiceReader.h"

namespace tw {

// The kinds of fault of "win_f6.pas", each kind's repeats counted apart (CappedFaults).
enum class DatabaseFault : std::size_t {
    LongLine,
    CutInHeader,
    NotNineColumns,
    NoEnd,
    StrayLines,
    LineTotal,
    SubTotal,
    GrandTotal,
    Repeated,
    Gap,
    Stranger,
    Other
};

// A fault of "win_f6.pas" at `line`, its text made only when it is kept.
template <class MakeText>
void AddDatabaseFault(CappedFaults& faults, DatabaseFault kind, int line, bool error,
                      MakeText makeText) {
    faults.Add(static_cast<std::size_t>(kind), InvoiceDatabaseFileName, line, error, makeText);
}

// The faults of the amounts of `invoice`, added to `faults` in line order of the record.
void CheckInvoiceAmounts(const PostedInvoice& invoice, CappedFaults& faults);

}  // namespace tw
