// The shop's payment terms file.
#include "receivables/PaymentTerms.h"

namespace tw {

int PaymentTerms::DaysFor(std::string_view account) const {
    for (const auto& [number, days] : AccountDays)
        if (number == account)
            return days;
    return ShopDays;
}
void PaymentTerms::SetAccount(std::string_view, std::optional<int>) {}
std::optional<int> ReadTermsDays(std::string_view) {
    return std::nullopt;
}
PaymentTerms ReadPaymentTerms(Host&) {
    return {};
}
void WritePaymentTerms(Host&, const PaymentTerms&) {}
std::string TermsText(int days) {
    return days == 0 ? std::string("Due on receipt") : "Net " + std::to_string(days);
}

}  // namespace tw
