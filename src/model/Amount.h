// Money values and the conversions between amounts, quantities and their texts.
// Conversions never fail: bad or empty text gives 0.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tw {

using Amount = double;
using Quantity = std::int32_t;

// Two decimals: cut after the twelfth significant digit, then round half away from zero.
// From 1e9 on, where twelve digits would reach no further than the cents, the cut moves out
// to seventeen digits, so large amounts keep their cents; never an exponent.
// "-" stands before a negative value, even when it rounds to 0.00; 0 of either sign is "0.00".
std::string FormatAmount(Amount value);

// Leading spaces, optional sign, digits, optional fraction, optional exponent (-63..63);
// the syntax must run to the end of the text.
Amount ParseAmount(std::string_view text);

// The same grammar, telling a number apart from a bad text: true, with `value`, when the text
// reads as an amount (at least one digit, and a value an amount can hold); false otherwise.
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

// month/day/year with two digits each.
std::string FormatTodayText(int year, int month, int day);

}  // namespace tw
