// Amounts as a user types them for money received or paid out, and amounts grouped in
// thousands for questions and documents. Exact: every value is an Amount.
// Not responsible for how amounts are stored in the shop's files (model/Amount.h).
#pragma once

#include <string>
#include <string_view>

#include "model/Amount.h"

namespace tw {

// Digits with at most two decimals ("12", "12.5", "12.50", ".50"), blanks around them allowed,
// above 0 and below 10^12; no sign, exponent, "$" or thousands commas. True with `value` when
// the text reads; false otherwise, `value` left as it was.
bool ReadMoneyTyped(std::string_view text, Amount& value);

// Two decimals with commas between thousands: "1,234.00", "-12.50", "0.00".
std::string GroupedAmount(Amount value);

}  // namespace tw
