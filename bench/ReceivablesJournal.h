// The receivables journal the benchmarks read, made from the posted invoices of the shop in
// the working directory. Not responsible for the shop's other files.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "PairedRuns.h"
#include "datafiles/DataFileNames.h"
#include "platform/Host.h"
#include "receivables/JournalRecord.h"
#include "receivables/Ledger.h"

namespace tw::bench {

// The journal of the shop in the working directory (the books shop's invoices are dated
// 03/05/94, which is 2094): its opening record (every invoice open), then
// `payments` payments: one for each invoice in turn, of its whole total or (two in three) half
// of it, then payments of 1.00 left as credit; every twentieth payment voided by the record
// after it.
inline bool WriteReceivablesJournal(tw::Host& host, int payments) {
    const std::vector<tw::PostedInvoiceSummary> posted = tw::ReadPostedInvoiceSummaries(host);
    if (posted.empty())
        return false;
    std::string text;
    tw::JournalRecord opening = tw::MakeOpening(posted, "open", tw::CalendarDate{2094, 3, 6});
    opening.Number = 1;
    text += tw::JournalRecordText(opening);
    std::int64_t number = 2;
    for (int k = 0; k < payments; ++k) {
        const tw::PostedInvoiceSummary& invoice =
            posted[static_cast<std::size_t>(k) % posted.size()];
        tw::JournalRecord payment;
        payment.Number = number++;
        payment.Kind = tw::JournalKind::Payment;
        payment.Date = tw::CalendarDate{2094, 4, 1 + k % 28};
        payment.Account = invoice.Account;
        payment.Method = "check";
        payment.Reference = std::to_string(10000 + k);
        if (static_cast<std::size_t>(k) < posted.size()) {
            const auto cents =
                static_cast<std::int64_t>(invoice.Total.InUnits() / tw::Amount::UnitsPerCent);
            payment.Total = k % 3 == 0
                                ? invoice.Total
                                : tw::Amount::FromCents(std::max<std::int64_t>(cents / 2, 1));
            payment.Allocations.push_back(tw::Allocation{invoice.Invoice, payment.Total});
        } else {
            payment.Total = tw::Amount::FromCents(100);
        }
        text += tw::JournalRecordText(payment);
        if (k % 20 == 19) {
            tw::JournalRecord voiding;
            voiding.Number = number++;
            voiding.Kind = tw::JournalKind::Void;
            voiding.Date = payment.Date;
            voiding.Account = payment.Account;
            voiding.Total = payment.Total;
            voiding.Voids = payment.Number;
            text += tw::JournalRecordText(voiding);
        }
    }
    return ScratchShop::Write(std::string(tw::ReceivablesJournalFileName), text);
}

}  // namespace tw::bench
