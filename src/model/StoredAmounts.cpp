/*
 * Splits a typed price into sign, whole digits and fraction, then rebuilds it with padding,
 * working on characters throughout so that no digit is rounded or lost.
 */
#include "model/StoredAmounts.h"

#include <cstddef>

namespace tw {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The parts of a plain decimal: sign, whole digits, fraction digits (either may be empty, not
// both); false for any other text.
struct PlainDecimal {
    bool Negative = false;
    std::string_view Whole;
    std::string_view Fraction;
};

bool ReadPlainDecimal(std::string_view text, PlainDecimal& parts) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    parts.Negative = text.starts_with('-');
    if (parts.Negative)
        text.remove_prefix(1);
    std::size_t i = 0;
    while (i < text.size() && IsDigit(text[i])) ++i;
    parts.Whole = text.substr(0, i);
    parts.Fraction = {};
    if (i < text.size() && text[i] == '.') {
        const std::size_t start = ++i;
        while (i < text.size() && IsDigit(text[i])) ++i;
        parts.Fraction = text.substr(start, i - start);
    }
    // Text left over, as in "1e3" or "$5", fails, and so does a lone "-" or "."; "5." passes with
    // an empty fraction.
    return i == text.size() && !(parts.Whole.empty() && parts.Fraction.empty());
}

}  // namespace

std::string PriceForPage(std::string_view typed) {
    PlainDecimal parts;
    if (!ReadPlainDecimal(typed, parts))
        return std::string(typed);
    std::string text = parts.Negative ? "-" : "";
    text += parts.Whole.empty() ? std::string_view("0") : parts.Whole;
    text += '.';
    text += parts.Fraction;
    // Only missing decimals are filled in, so "5." gains two zeros, "1234.5" one and "0.015" none.
    if (parts.Fraction.size() < 2)
        text.append(2 - parts.Fraction.size(), '0');
    return text;
}

}  // namespace tw
