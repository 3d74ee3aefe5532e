/*
 * Refunds part or all of an account's credit as one journal record. The credit is read once from
 * the ledger, and the offer, the limit and the remainder in the final question all come from that
 * figure. The ledger then judges the finished record before the user confirms it and it is
 * written.
 */
#include "entry/RefundCredit.h"

#include <string>

#include "entry/ReceivablesSteps.h"

namespace tw {

namespace {

constexpr std::string_view Caption = "REFUND CREDIT";

}  // namespace

void RunRefundCredit(Host& host, CurrentInvoice& invoice) {
    JournalRecord refund;
    std::optional<entry::Books> books =
        entry::OpenBooksForAccount(host, invoice, Caption, JournalKind::Refund, refund);
    if (!books)
        return;
    // The refund still carries today's date here, so this is the credit as of today, whatever date
    // is typed later.
    const Amount credit = books->Figures.Account(refund.Account, refund.Date).Credit;
    if (credit <= Amount()) {
        entry::Refuse(host, refund.Account + " has no credit to refund.");
        return;
    }
    if (!entry::AskMoney(host, Caption,
                         refund.Account + " has " + entry::Money(credit) + " credit. Refund:",
                         credit, refund.Total)) {
        return;
    }
    if (refund.Total > credit) {
        entry::Refuse(host, refund.Account + " has only " + entry::Money(credit) +
                                " credit: no more can be refunded.\r\rNothing was recorded.");
        return;
    }
    if (!entry::AskHowPaid(host, Caption, "date paid back, YYYY-MM-DD:", refund))
        return;
    // Asked only after AskHowPaid, because the date paid back may have changed and the ledger must
    // see the record as it will be written.
    if (const std::string refusal = books->Figures.Refusal(refund); !refusal.empty()) {
        entry::Refuse(host, refusal);
        return;
    }
    // The remainder is worked out for the question alone: 80.00 credit less a refund of 30.00
    // shows 50.00 left.
    if (!entry::Confirm(host, Caption,
                        "Refund " + entry::Money(refund.Total) + " of " + refund.Account +
                            "'s credit" + entry::HowPaid(refund) + ", " +
                            entry::Money(credit - refund.Total) + " left as credit?")) {
        return;
    }
    const std::int64_t number = entry::RecordInBooks(host, *books, refund);
    entry::Recorded(host, "Credit Refunded",
                    "Refund " + std::to_string(number) +
                        " recorded: " + entry::Money(refund.Total) + " to " + refund.Account + ".");
}

}  // namespace tw
