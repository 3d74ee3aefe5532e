#include "entry/RecordPayment.h"

#include <string>

#include "entry/ReceivablesSteps.h"
#include "model/CalendarDate.h"

namespace tw {

namespace {

constexpr std::string_view Caption = "RECORD PAYMENT";
constexpr int ReferenceCapacity = 31;

}  // namespace

// Each prompt offers what is most likely: the account on screen, what it owes, today, a check.
// Nothing is written before the last Yes, so Cancel anywhere leaves the books as they were.
void RunRecordPayment(Host& host, CurrentInvoice& invoice) {
    std::optional<entry::Books> books = entry::OpenBooks(host, Caption);
    if (!books)
        return;
    JournalRecord payment;
    payment.Kind = JournalKind::Payment;
    if (!entry::AskAccount(host, *books, invoice, Caption, payment.Account))
        return;
    const AccountStanding standing =
        books->Figures.Account(payment.Account, entry::TodayOf(host));
    const std::string owes = payment.Account + " owes " + entry::Money(standing.Balance) +
                             ". Amount received:";
    if (!entry::AskMoney(host, Caption, owes, standing.Balance, payment.Total) ||
        !entry::AskDate(host, Caption, "Date received, YYYY-MM-DD:", payment.Date) ||
        !entry::AskMethod(host, Caption, payment.Method) ||
        !entry::AskJournalText(host, Caption, "Reference (a check number):", payment.Reference,
                               ReferenceCapacity)) {
        return;
    }
    std::string what = "Payment of " + entry::Money(payment.Total) + " from " + payment.Account +
                       " on " + IsoDateText(payment.Date) + " by " + payment.Method;
    if (!payment.Reference.empty())
        what += " " + payment.Reference;
    if (!entry::ApplyMoney(host, *books, Caption, what + ".", payment))
        return;
    const std::int64_t number = entry::RecordInBooks(host, *books, payment);
    entry::Recorded(host, "Payment Recorded",
                    "Payment " + std::to_string(number) + " recorded: " +
                        entry::Money(payment.Total) + " from " + payment.Account + ".");
}

}  // namespace tw
