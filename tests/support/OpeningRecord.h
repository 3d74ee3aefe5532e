// The opening record of a receivables journal as the tests write it: record 1 on `date`,
// choice "open" unless an invoice is settled, its amount the sum of the settled totals.
// Not a test itself.
#pragma once

#include <vector>

#include "model/Amount.h"
#include "model/CalendarDate.h"
#include "receivables/JournalRecord.h"

namespace tw::test {

inline JournalRecord OpeningRecord(CalendarDate date, std::vector<OpeningInvoice> invoices) {
    JournalRecord opening;
    opening.Number = 1;
    opening.Kind = JournalKind::Opening;
    opening.Date = date;
    opening.OpeningChoice = "open";
    for (const OpeningInvoice& invoice : invoices) {
        if (invoice.Settled)
            opening.Total += invoice.Total;
    }
    opening.Opening = std::move(invoices);
    return opening;
}

}  // namespace tw::test
