#include "entry/RefundCredit.h"

#include <string>

#include "entry/ReceivablesSteps.h"
#include "model/CalendarDate.h"

namespace tw {

namespace {

constexpr std::string_view Caption = "REFUND CREDIT";
constexpr int ReferenceCapacity = 31;

}  // namespace

void RunRefundCredit(Host& host, CurrentInvoice& invoice) {
    std::optional<entry::Books> books = entry::OpenBooks(host, Caption);
    if (!books)
        return;
    JournalRecord refund;
    refund.Kind = JournalKind::Refund;
    if (!entry::AskAccount(host, *books, invoice, Caption, refund.Account))
        return;
    const Amount credit = books->Figures.Account(refund.Account, entry::TodayOf(host)).Credit;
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
    if (!entry::AskDate(host, Caption, "Date paid back, YYYY-MM-DD:", refund.Date) ||
        !entry::AskMethod(host, Caption, refund.Method) ||
        !entry::AskJournalText(host, Caption, "Reference (a check number):", refund.Reference,
                               ReferenceCapacity)) {
        return;
    }
    std::string what = "Refund " + entry::Money(refund.Total) + " of " + refund.Account +
                       "'s credit on " + IsoDateText(refund.Date) + " by " + refund.Method;
    if (!refund.Reference.empty())
        what += " " + refund.Reference;
    const Amount left = credit - refund.Total;
    if (const std::string refusal = books->Figures.Refusal(refund); !refusal.empty()) {
        entry::Refuse(host, refusal);
        return;
    }
    if (!entry::Confirm(host, Caption, what + ", " + entry::Money(left) + " left as credit?"))
        return;
    const std::int64_t number = entry::RecordInBooks(host, *books, refund);
    entry::Recorded(host, "Credit Refunded",
                    "Refund " + std::to_string(number) + " recorded: " +
                        entry::Money(refund.Total) + " to " + refund.Account + ".");
}

}  // namespace tw
