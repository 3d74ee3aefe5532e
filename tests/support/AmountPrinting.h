// How a test names an exact amount in a failure: its count of 10^-12 as a decimal with all
// twelve places, so that a value off by the smallest unit shows; and the amount a short
// decimal literal of a test table stands for.
#pragma once

#include <cmath>
#include <ostream>
#include <string>

#include "model/Amount.h"

namespace tw {

inline void PrintTo(Amount amount, std::ostream* out) {
    const Amount::Units units = amount.InUnits();
    auto magnitude = units < 0 ? 0 - static_cast<unsigned __int128>(units)
                               : static_cast<unsigned __int128>(units);
    std::string digits;
    while (magnitude != 0 || digits.size() <= Amount::Places) {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
        magnitude /= 10;
    }
    digits.insert(digits.size() - Amount::Places, 1, '.');
    *out << (units < 0 ? "-" : "") << digits;
}

inline std::ostream& operator<<(std::ostream& out, Amount amount) {
    PrintTo(amount, &out);
    return out;
}

namespace test {

// The amount of a literal of at most twelve decimals and a few whole digits (0.0825, 1000):
// the double's nearest count of 10^-12, which is the literal's own.
inline Amount AmountOf(double literal) {
    return Amount::FromUnits(static_cast<Amount::Units>(std::llroundl(
        static_cast<long double>(literal) * static_cast<long double>(Amount::UnitsPerWhole))));
}

}  // namespace test

}  // namespace tw
