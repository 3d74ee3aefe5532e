// Money values and the conversions between amounts, quantities and their texts.
// Conversions never fail: bad or empty text gives 0.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace tw {

using Quantity = std::int32_t;

// An exact decimal: a signed 128-bit count of millionths of a millionth (10^-12). Every amount
// a text can give (at most 18 significant digits, none past the twelfth decimal, below 10^12)
// is held exactly, and so is a quantity times such an amount, with room to spare; sums and
// products saturate at the largest count instead of running over.
class Amount {
public:
    using Units = __int128;
    static constexpr int Places = 12;

    constexpr Amount() = default;
    static constexpr Amount FromUnits(Units units) {
        Amount amount;
        amount.units_ = units;
        return amount;
    }
    static constexpr Amount FromCents(std::int64_t cents) {
        return FromUnits(static_cast<Units>(cents) * UnitsPerCent);
    }
    constexpr Units InUnits() const { return units_; }

    // Rounded to whole cents, an exact half away from zero.
    Amount RoundedToCents() const;
    // Whether the value lies exactly halfway between two whole cents.
    bool OnHalfCent() const;

    friend Amount operator+(Amount a, Amount b);
    friend Amount operator-(Amount a, Amount b);
    friend Amount operator-(Amount a) { return FromUnits(-a.units_); }
    Amount& operator+=(Amount other) { return *this = *this + other; }
    friend bool operator==(Amount, Amount) = default;
    friend std::strong_ordering operator<=>(Amount a, Amount b) { return a.units_ <=> b.units_; }

    static constexpr Units UnitsPerCent = 10'000'000'000;
    static constexpr Units UnitsPerWhole = 100 * UnitsPerCent;

private:
    Units units_ = 0;
};

// `quantity` times `price`, exactly.
Amount operator*(Quantity quantity, Amount price);

// `a` times `b`, exact before it is rounded once to whole cents (half away from zero).
Amount ProductInCents(Amount a, Amount b);

// Two decimals, an exact half rounded away from zero; never an exponent.
// "-" stands before a negative value, even when it rounds to 0.00; 0 is "0.00".
std::string FormatAmount(Amount value);

// Leading spaces, optional sign, digits, optional fraction, optional exponent (-63..63);
// the syntax must run to the end of the text, and the value must have at most 18 significant
// digits, no digit past the twelfth decimal and a magnitude below 10^12.
Amount ParseAmount(std::string_view text);

// The same grammar, telling a number apart from a bad text: true, with `value`, when the text
// reads as an amount; false otherwise, `value` left as it was.
bool ReadAmount(std::string_view text, Amount& value);

// Whether `rate` is a tax multiplier: 0 up to, but not including, 1 (0.0825 for 8.25 %).
bool IsTaxRate(Amount rate);

// Leading spaces, optional sign, decimal digits, to the end of the text; 0 for any other text
// ("$10" included) and when the number does not fit in a signed 32-bit value.
Quantity ParseQuantity(std::string_view text);

// Whether `text` is a quantity in the "$" and hexadecimal digits form that earlier versions
// read ("$10", "-$FF"); such a text now reads as no quantity.
bool IsHexadecimalQuantity(std::string_view text);

// The quantity's syntax, in 64-bit arithmetic, where the digits may also be "$" and hexadecimal
// digits; nothing when the text is not a number or does not fit. Used where numbers must not
// wrap (the invoice number).
bool ParseWholeNumber(std::string_view text, std::int64_t& value);

// Whether `text` is a plain run of the digits 0 to 9, as the program writes invoice and backup
// numbers: not empty, no blank, sign, "$" or other letter.
bool IsPlainDigits(std::string_view text);

// month/day/year with two digits each.
std::string FormatTodayText(int year, int month, int day);

}  // namespace tw
