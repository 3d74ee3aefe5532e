// The payment terms of the shop "payment-terms.pas": how many days after its invoice date an
// invoice is due, for the shop and for single accounts. CR LF lines, Latin-1: the shop's days,
// then pairs of lines, an account number and its days. Replaced whole through the scratch file.
// Not responsible for due dates of posted invoices (the posting record keeps its own).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Host.h"

namespace tw {

inline constexpr int LongestTerms = 365;
inline constexpr int DefaultShopTerms = 30;

struct PaymentTerms {
    int ShopDays = DefaultShopTerms;
    std::vector<std::pair<std::string, int>> AccountDays;  // in file order, one per account
    // The account's own days when it has some, else the shop's.
    int DaysFor(std::string_view account) const;
    // Sets the account's days; without `days`, the account returns to the shop's terms.
    void SetAccount(std::string_view account, std::optional<int> days);
    bool operator==(const PaymentTerms&) const = default;
};

// Digits only, 0 to LongestTerms.
std::optional<int> ReadTermsDays(std::string_view text);

// The file's terms; a missing file gives the shop 30 days and no account terms. A line that
// does not read (days not 0 to 365, an empty account) is left out, as is a pair cut off at
// the end; the check names them.
PaymentTerms ReadPaymentTerms(Host& host);

void WritePaymentTerms(Host& host, const PaymentTerms& terms);

// "Net 30"; 0 days is "Due on receipt".
std::string TermsText(int days);

}  // namespace tw
