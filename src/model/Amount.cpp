#include "model/Amount.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace tw {

namespace {

// The decimal expansion of a double ends at most 1074 places after the point, so this
// precision writes every digit exactly and nothing is rounded before the cut.
constexpr int ExactFractionDigits = 1074;
constexpr std::size_t SignificantDigitsKept = 12;
constexpr std::size_t SignificantDigitsOfDouble = 17;
constexpr int LargestExponent = 63;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int DigitValue(char c, int base) {
    if (IsDigit(c))
        return c - '0';
    if (base == 16) {
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
    }
    return -1;
}

std::size_t SkipSpaces(std::string_view text, std::size_t pos) {
    while (pos < text.size() && text[pos] == ' ') ++pos;
    return pos;
}

std::size_t SkipDigits(std::string_view text, std::size_t pos) {
    while (pos < text.size() && IsDigit(text[pos])) ++pos;
    return pos;
}

// Whole numbers of either width share one reader; a quantity takes decimal digits only, the
// invoice number also "$" and hexadecimal digits.
bool ParseWholeInRange(std::string_view text, std::uint64_t largestPositive, bool hexadecimal,
                       std::int64_t& value) {
    std::size_t pos = SkipSpaces(text, 0);
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    int base = 10;
    if (hexadecimal && pos < text.size() && text[pos] == '$') {
        base = 16;
        ++pos;
    }
    if (pos == text.size())
        return false;

    const std::uint64_t limit = negative ? largestPositive + 1 : largestPositive;
    std::uint64_t magnitude = 0;
    for (; pos < text.size(); ++pos) {
        const int digit = DigitValue(text[pos], base);
        if (digit < 0)
            return false;
        const auto digitValue = static_cast<std::uint64_t>(digit);
        if (magnitude > (limit - digitValue) / static_cast<std::uint64_t>(base))
            return false;
        magnitude = magnitude * static_cast<std::uint64_t>(base) + digitValue;
    }
    value =
        negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
    return true;
}

// Adds one to the last digit of a run of decimal digits, carrying to the left.
void IncrementDigits(std::string& digits) {
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

}  // namespace

std::string FormatAmount(Amount value) {
    // A value that is no number at all cannot come from a text, only from arithmetic
    // gone wrong; showing it as nothing owed is better than showing garbage.
    if (value == 0 || !std::isfinite(value))
        return "0.00";

    // to_chars, unlike printf, ignores the process locale, so the point stays a point.
    std::array<char, 1500> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                      std::chars_format::fixed, ExactFractionDigits);
    const std::string_view expansion(buffer.data(),
                                     static_cast<std::size_t>(result.ptr - buffer.data()));
    const std::size_t point = expansion.find('.');

    std::string digits(expansion.substr(0, point));
    digits.append(expansion.substr(point + 1, 3));

    // Twelve significant digits reach the third decimal of every amount below a thousand
    // million. Beyond that they would cut into the cents, so there the cut moves out to the
    // seventeen digits a double really holds: every cent kept, none of the binary noise.
    const std::size_t firstSignificant = digits.find_first_not_of('0');
    if (firstSignificant != std::string::npos) {
        const std::size_t kept = firstSignificant + SignificantDigitsKept >= digits.size()
                                     ? SignificantDigitsKept
                                     : SignificantDigitsOfDouble;
        for (std::size_t i = firstSignificant + kept; i < digits.size(); ++i) digits[i] = '0';
    }

    const bool roundUp = digits.back() >= '5';
    digits.pop_back();
    if (roundUp)
        IncrementDigits(digits);

    std::string integerPart = digits.substr(0, digits.size() - 2);
    const std::size_t firstNonZero = integerPart.find_first_not_of('0');
    integerPart = firstNonZero == std::string::npos ? "0" : integerPart.substr(firstNonZero);

    std::string text = std::signbit(value) ? "-" : "";
    text += integerPart;
    text += '.';
    text += digits.substr(digits.size() - 2);
    return text;
}

bool ReadAmount(std::string_view text, Amount& value) {
    std::size_t pos = SkipSpaces(text, 0);
    std::string normalized;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        if (text[pos] == '-')
            normalized += '-';
        ++pos;
    }

    const std::size_t integerStart = pos;
    pos = SkipDigits(text, pos);
    const std::string_view integerDigits = text.substr(integerStart, pos - integerStart);

    std::string_view fractionDigits;
    if (pos < text.size() && text[pos] == '.') {
        const std::size_t fractionStart = ++pos;
        pos = SkipDigits(text, pos);
        fractionDigits = text.substr(fractionStart, pos - fractionStart);
    }

    int exponent = 0;
    if (pos < text.size() && (text[pos] == 'E' || text[pos] == 'e')) {
        ++pos;
        bool negativeExponent = false;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
            negativeExponent = text[pos] == '-';
            ++pos;
        }
        if (pos == text.size() || !IsDigit(text[pos]))
            return false;
        for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
            exponent = exponent * 10 + (text[pos] - '0');
            if (exponent > LargestExponent)
                return false;
        }
        if (negativeExponent)
            exponent = -exponent;
    }

    // A lone "." is no number either.
    if (pos != text.size() || (integerDigits.empty() && fractionDigits.empty()))
        return false;

    normalized += integerDigits.empty() ? std::string_view("0") : integerDigits;
    if (!fractionDigits.empty()) {
        normalized += '.';
        normalized += fractionDigits;
    }
    normalized += 'e';
    normalized += std::to_string(exponent);

    Amount read = 0;
    const auto result = std::from_chars(normalized.data(), normalized.data() + normalized.size(),
                                        read, std::chars_format::general);
    // A number too large for an amount is as unusable as a misspelt one.
    if (result.ec != std::errc{} || !std::isfinite(read))
        return false;
    value = read;
    return true;
}

Amount ParseAmount(std::string_view text) {
    Amount value = 0;
    return ReadAmount(text, value) ? value : 0;
}

bool IsTaxRate(Amount rate) {
    return rate >= 0 && rate < 1;
}

Quantity ParseQuantity(std::string_view text) {
    std::int64_t value = 0;
    if (!ParseWholeInRange(text, std::numeric_limits<Quantity>::max(), false, value))
        return 0;
    return static_cast<Quantity>(value);
}

bool IsHexadecimalQuantity(std::string_view text) {
    std::int64_t value = 0;
    return text.find('$') != std::string_view::npos &&
           ParseWholeInRange(text, std::numeric_limits<Quantity>::max(), true, value);
}

bool ParseWholeNumber(std::string_view text, std::int64_t& value) {
    return ParseWholeInRange(text, std::numeric_limits<std::int64_t>::max(), true, value);
}

std::string FormatTodayText(int year, int month, int day) {
    auto twoDigits = [](int number) {
        const std::string digits = std::to_string(number);
        return digits.size() == 1 ? "0" + digits : digits;
    };
    const std::string yearDigits = std::to_string(year);
    const std::string shortYear = yearDigits.size() > 2 ? yearDigits.substr(2) : std::string();
    return twoDigits(month) + "/" + twoDigits(day) + "/" + shortYear;
}

}  // namespace tw
