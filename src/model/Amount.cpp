#include "model/Amount.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>

namespace tw {

namespace {

using Units = Amount::Units;

constexpr int LargestExponent = 63;
constexpr std::size_t MostSignificantDigits = 18;
constexpr int MostWholeDigits = 12;
constexpr auto LargestUnits = static_cast<Units>(~static_cast<unsigned __int128>(0) >> 1);
// Units of a product of two amounts (10^-24) in a cent (10^-2).
constexpr int ProductPlacesPastCents = 2 * Amount::Places - 2;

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
        if (__builtin_mul_overflow(magnitude, static_cast<std::uint64_t>(base), &magnitude) ||
            __builtin_add_overflow(magnitude, static_cast<std::uint64_t>(digit), &magnitude) ||
            magnitude > limit)
            return false;
    }
    value =
        negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
    return true;
}

// Ten to the powers 0 to 38, all that a count holds.
constexpr auto PowersOfTen = [] {
    std::array<Units, 39> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
    return powers;
}();

Units PowerOfTen(int exponent) {
    return PowersOfTen[static_cast<std::size_t>(exponent)];
}

// The digits of a number as they are read, its zeros at either end set aside: the value of the
// others (while they are at most MostSignificantDigits), how many they are, and how many zeros
// came after the last of them.
struct SignificantDigits {
    std::uint64_t Value = 0;
    std::size_t Count = 0;
    long Zeros = 0;

    void Add(char digit) {
        if (digit == '0') {
            Zeros += Count > 0 ? 1 : 0;
            return;
        }
        // The zeros held back belong inside the digits after all.
        Count += static_cast<std::size_t>(Zeros) + 1;
        if (Count > MostSignificantDigits)
            return;
        for (; Zeros > 0; --Zeros) Value *= 10;
        Value = Value * 10 + static_cast<std::uint64_t>(digit - '0');
    }

    // Adds the digits of `text` from `pos` on; gives where they end.
    std::size_t Read(std::string_view text, std::size_t pos) {
        for (; pos < text.size() && IsDigit(text[pos]); ++pos) Add(text[pos]);
        return pos;
    }
};

// The largest count of the sign given: where a sum or product stops instead of running over.
Amount Saturated(bool negative) {
    return Amount::FromUnits(negative ? -LargestUnits : LargestUnits);
}

// n / d, an exact half rounded away from zero; d > 0.
Units DivideRounded(Units n, Units d) {
    const Units quotient = n / d;
    const Units remainder = n % d;
    if (2 * (remainder < 0 ? -remainder : remainder) >= d)
        return quotient + (n < 0 ? -1 : 1);
    return quotient;
}

Amount FromCentsCount(Units cents) {
    Units units = 0;
    if (__builtin_mul_overflow(cents, Amount::UnitsPerCent, &units))
        return Saturated(cents < 0);
    return Amount::FromUnits(units);
}

// The magnitude's digits, at least `least` of them.
std::string DecimalDigits(unsigned __int128 magnitude, std::size_t least) {
    std::string digits;
    while (magnitude != 0 || digits.size() < least) {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
        magnitude /= 10;
    }
    return digits;
}

}  // namespace

Amount Amount::RoundedToCents() const {
    return FromCentsCount(DivideRounded(units_, UnitsPerCent));
}

bool Amount::OnHalfCent() const {
    const Units remainder = units_ % UnitsPerCent;
    return remainder == UnitsPerCent / 2 || remainder == -UnitsPerCent / 2;
}

Amount operator+(Amount a, Amount b) {
    Units sum = 0;
    if (__builtin_add_overflow(a.units_, b.units_, &sum))
        return Saturated(b.units_ < 0);
    return Amount::FromUnits(sum);
}

Amount operator-(Amount a, Amount b) {
    return a + -b;
}

Amount operator*(Quantity quantity, Amount price) {
    Units product = 0;
    if (__builtin_mul_overflow(static_cast<Units>(quantity), price.InUnits(), &product))
        return Saturated((quantity < 0) != (price.InUnits() < 0));
    return Amount::FromUnits(product);
}

Amount ProductInCents(Amount a, Amount b) {
    Units x = a.InUnits(), y = b.InUnits();
    if (x == 0 || y == 0)
        return Amount();
    // The powers of ten of both factors set aside, so that only their other digits multiply.
    int tens = 0;
    for (; x % 10 == 0; x /= 10) ++tens;
    for (; y % 10 == 0; y /= 10) ++tens;
    Units product = 0;
    if (__builtin_mul_overflow(x, y, &product))
        return Saturated((x < 0) != (y < 0));
    if (tens < ProductPlacesPastCents)
        return FromCentsCount(DivideRounded(product, PowerOfTen(ProductPlacesPastCents - tens)));
    Units cents = 0;
    if (tens - ProductPlacesPastCents > 38 ||
        __builtin_mul_overflow(product, PowerOfTen(tens - ProductPlacesPastCents), &cents))
        return Saturated(product < 0);
    return FromCentsCount(cents);
}

std::string FormatAmount(Amount value) {
    const Units units = value.InUnits();
    const bool negative = units < 0;
    // The magnitude as unsigned, so that even the most negative count has one.
    const auto magnitude = negative ? 0 - static_cast<unsigned __int128>(units)
                                    : static_cast<unsigned __int128>(units);
    const auto perCent = static_cast<unsigned __int128>(Amount::UnitsPerCent);
    const unsigned __int128 cents = magnitude / perCent + (2 * (magnitude % perCent) >= perCent);
    std::string digits = DecimalDigits(cents, 3);
    digits.insert(digits.size() - 2, 1, '.');
    return (negative ? "-" : "") + digits;
}

bool ReadAmount(std::string_view text, Amount& value) {
    std::size_t pos = SkipSpaces(text, 0);
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }

    // The value is `digits` times ten to the power `power`.
    SignificantDigits digits;
    const std::size_t integerStart = pos;
    pos = digits.Read(text, pos);
    const std::size_t integerLength = pos - integerStart;
    std::size_t fractionLength = 0;
    if (pos < text.size() && text[pos] == '.') {
        const std::size_t fractionStart = ++pos;
        pos = digits.Read(text, pos);
        fractionLength = pos - fractionStart;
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
    if (pos != text.size() || (integerLength == 0 && fractionLength == 0))
        return false;
    if (digits.Value == 0) {
        value = Amount();
        return true;
    }
    const long power = exponent - static_cast<long>(fractionLength) + digits.Zeros;
    if (digits.Count > MostSignificantDigits || power < -Amount::Places ||
        static_cast<long>(digits.Count) + power > MostWholeDigits)
        return false;
    const Units units =
        static_cast<Units>(digits.Value) * PowerOfTen(static_cast<int>(power) + Amount::Places);
    value = Amount::FromUnits(negative ? -units : units);
    return true;
}

Amount ParseAmount(std::string_view text) {
    Amount value;
    return ReadAmount(text, value) ? value : Amount();
}

bool IsTaxRate(Amount rate) {
    return rate >= Amount() && rate < Amount::FromUnits(Amount::UnitsPerWhole);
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

bool IsPlainDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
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
