// Typed money and grouped amounts.
#include "receivables/MoneyText.h"

namespace tw {

bool ReadMoneyTyped(std::string_view, Amount&) {
    return false;
}
std::string GroupedAmount(Amount value) {
    return FormatAmount(value);
}

}  // namespace tw
