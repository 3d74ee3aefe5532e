/*
 * Changes the payment terms of the shop or of one account. The terms are read into a local copy,
 * one prompt chooses whose days to change and a second takes the days, and both branches edit that
 * copy and word a question. Only Yes to the question writes the copy back as a whole, so leaving
 * at an earlier point keeps the stored terms.
 */
#include "entry/EnterTerms.h"

#include <algorithm>
#include <string>

#include "datafiles/CustomerFile.h"
#include "entry/EntrySteps.h"
#include "entry/ReceivablesSteps.h"
#include "model/Amount.h"
#include "receivables/PaymentTerms.h"

namespace tw {

namespace {

constexpr std::string_view Caption = "TERMS";
constexpr std::string_view NotDays =
    "Terms are whole days from 0 (due on receipt) to 365.\r\r"
    "The terms stay as they were.";

// 0 to LongestTerms, blanks around allowed; -1 for any other text.
int DaysOf(std::string text) {
    // A text of blanks only is emptied here, since npos as a length erases to the end. The next
    // line then finds npos again, and npos + 1 wraps to 0, which is a valid position in an empty
    // string.
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    std::int64_t days = -1;
    // Three characters are enough for 365, so "0365" is refused for its length although its value
    // would fit.
    if (text.empty() || text.size() > 3 || !IsPlainDigits(text) || !ParseWholeNumber(text, days))
        return -1;
    // Three digits can still exceed the range: " 30 " gives 30, while "400" parses and is then
    // turned into -1.
    return days <= LongestTerms ? static_cast<int>(days) : -1;
}

bool AskDays(Host& host, std::string_view prompt, std::string& text) {
    return entry::Ask(host, Caption, prompt, text, entry::ShortTextCapacity);
}

}  // namespace

void RunEnterTerms(Host& host) {
    PaymentTerms terms = ReadPaymentTerms(host);
    std::string account;
    if (!entry::Ask(host, Caption, "Account (empty: the shop's terms):", account,
                    entry::ShortTextCapacity)) {
        return;
    }
    std::string question;
    if (account.empty()) {
        std::string text = std::to_string(terms.ShopDays);
        if (!AskDays(host, "Shop's days due, 0 to 365:", text))
            return;
        const int days = DaysOf(text);
        if (days < 0) {
            entry::Refuse(host, NotDays);
            return;
        }
        terms.ShopDays = days;
        question = "Set the shop's terms to " + TermsText(days) + "?";
    } else {
        CustomerRecord customer;
        // Terms are accepted only for an account in the customer file, so a mistyped number does
        // not gain an entry.
        if (!FindCustomer(host, account, customer)) {
            entry::Refuse(host, "Cannot find Account");
            return;
        }
        auto& own = terms.AccountDays;
        const auto found = std::find_if(own.begin(), own.end(),
                                        [&](const auto& entry) { return entry.first == account; });
        // An account without days of its own is offered an empty text, so OK alone leads to the
        // shop's terms rather than fixing today's shop days for it.
        std::string text = found == own.end() ? std::string() : std::to_string(found->second);
        if (!AskDays(
                host,
                "Days for " + account + " (empty: shop's " + std::to_string(terms.ShopDays) + "):",
                text)) {
            return;
        }
        // Tested before DaysOf, which would return -1 for blanks and have them refused instead of
        // taken as a return to the shop's terms.
        if (text.find_first_not_of(' ') == std::string::npos) {
            if (found != own.end())
                own.erase(found);
            question =
                "Return " + account + " to the shop's terms, " + TermsText(terms.ShopDays) + "?";
        } else {
            const int days = DaysOf(text);
            if (days < 0) {
                entry::Refuse(host, NotDays);
                return;
            }
            // The end iterator marks a missing entry and must not be written through. Adding may
            // also invalidate the iterator, so it is not used after this point.
            if (found == own.end())
                own.emplace_back(account, days);
            else
                found->second = days;
            question = "Set the terms of " + account + " to " + TermsText(days) + "?";
        }
    }
    if (!entry::Confirm(host, Caption, question))
        return;
    WritePaymentTerms(host, terms);
    // The invoice being composed shows its terms and due date from these.
    host.InvalidateMainWindow();
}

}  // namespace tw
