#include "model/StoredAmounts.h"

#include <cstddef>
#include <limits>

#include "model/Amount.h"

namespace tw {

namespace {

// Beyond this many whole digits cents no longer fit a 64-bit count.
constexpr std::size_t MostWholeDigits = 16;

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
    return i == text.size() && !(parts.Whole.empty() && parts.Fraction.empty());
}

}  // namespace

bool ReadCents(std::string_view text, std::int64_t& cents) {
    PlainDecimal parts;
    if (!ReadPlainDecimal(text, parts) || parts.Fraction.size() > 2 ||
        parts.Whole.size() > MostWholeDigits)
        return false;
    std::int64_t value = 0;
    for (const char c : parts.Whole) value = value * 10 + (c - '0');
    for (std::size_t i = 0; i < 2; ++i)
        value = value * 10 + (i < parts.Fraction.size() ? parts.Fraction[i] - '0' : 0);
    cents = parts.Negative ? -value : value;
    return true;
}

std::int64_t CentsOf(std::string_view text) {
    std::int64_t cents = 0;
    if (!ReadCents(text, cents))
        ReadCents(FormatAmount(ParseAmount(text)), cents);
    return cents;
}

void AddCents(std::int64_t& sum, std::int64_t cents) {
    if (__builtin_add_overflow(sum, cents, &sum))
        sum = cents < 0 ? std::numeric_limits<std::int64_t>::min()
                        : std::numeric_limits<std::int64_t>::max();
}

std::string FormatCents(std::int64_t cents) {
    // The magnitude as unsigned, so that even the most negative count has one.
    const bool negative = cents < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
    std::string fraction = std::to_string(magnitude % 100);
    if (fraction.size() < 2)
        fraction.insert(0, 1, '0');
    return (negative ? "-" : "") + std::to_string(magnitude / 100) + "." + fraction;
}

std::string PriceForPage(std::string_view typed) {
    PlainDecimal parts;
    if (!ReadPlainDecimal(typed, parts))
        return std::string(typed);
    std::string text = parts.Negative ? "-" : "";
    text += parts.Whole.empty() ? std::string_view("0") : parts.Whole;
    text += '.';
    text += parts.Fraction;
    if (parts.Fraction.size() < 2)
        text.append(2 - parts.Fraction.size(), '0');
    return text;
}

}  // namespace tw
