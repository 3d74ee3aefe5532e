#include "entry/RecordPayment.h"

#include <string>

#include "entry/ReceivablesSteps.h"

namespace tw {

namespace {

constexpr std::string_view Caption = "RECORD PAYMENT";

}  // namespace

// Each prompt offers what is most likely: the account on screen, what it owes, today, a check.
// Nothing is written before the last Yes, so Cancel anywhere leaves the books as they were.
void RunRecordPayment(Host& host, CurrentInvoice& invoice) {
    JournalRecord payment;
    std::optional<entry::Books> books =
        entry::OpenBooksForAccount(host, invoice, Caption, JournalKind::Payment, payment);
    if (!books)
        return;
    const AccountStanding standing = books->Figures.Account(payment.Account, payment.Date);
    const std::string owes =
        payment.Account + " owes " + entry::Money(standing.Balance) + ". Amount received:";
    if (!entry::AskMoney(host, Caption, owes, standing.Balance, payment.Total) ||
        !entry::AskHowPaid(host, Caption, "date received, YYYY-MM-DD:", payment)) {
        return;
    }
    const std::string what = "Payment of " + entry::Money(payment.Total) + " from " +
                             payment.Account + entry::HowPaid(payment) + ".";
    if (!entry::ApplyMoney(host, *books, Caption, what, payment))
        return;
    const std::int64_t number = entry::RecordInBooks(host, *books, payment);
    entry::Recorded(host, "Payment Recorded",
                    "Payment " + std::to_string(number) + " recorded: " +
                        entry::Money(payment.Total) + " from " + payment.Account + ".");
}

}  // namespace tw
