// A stored price as a printed page shows it, formed from the text's own digits. Not
// responsible for reading amounts or their arithmetic (Amount.h).
#pragma once

#include <string>
#include <string_view>

namespace tw {

// A typed price as a page prints it: a plain decimal (digits with an optional point and
// fraction, an optional leading "-", leading blanks passed over) with at least two decimals
// and a digit before its point, formed from its own digits ("1234.5" gives "1234.50", "15"
// gives "15.00", ".33" gives "0.33", "0.015" stays); any other text stays as typed.
std::string PriceForPage(std::string_view typed);

}  // namespace tw
