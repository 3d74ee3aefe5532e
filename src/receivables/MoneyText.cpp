/*
 * Checks a typed amount character by character before ReadAmount turns it into an Amount, and puts
 * thousands commas into the text FormatAmount gives.
 */
#include "receivables/MoneyText.h"

#include <cstddef>

namespace tw {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

bool ReadMoneyTyped(std::string_view text, Amount& value) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    const std::size_t point = text.find('.');
    // Without a point, `point` is npos and substr takes the whole text. A second point lands in
    // `cents`, where allDigits refuses it.
    const std::string_view whole = text.substr(0, point);
    const std::string_view cents =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    auto allDigits = [](std::string_view part) {
        for (char c : part)
            if (!IsDigit(c))
                return false;
        return true;
    };
    if (whole.empty() && cents.empty())
        return false;
    if (!allDigits(whole) || !allDigits(cents) || cents.size() > 2 || whole.size() > 12)
        return false;
    Amount read;
    if (!ReadAmount(text, read) || read <= Amount() ||
        read >= Amount::FromCents(100'000'000'000'000)) {
        return false;
    }
    // Assigned only after the last check, so refused text leaves the caller's amount alone.
    value = read;
    return true;
}

std::string GroupedAmount(Amount value) {
    const std::string plain = FormatAmount(value);
    const std::size_t sign = plain.starts_with('-') ? 1 : 0;
    const std::size_t point = plain.find('.');
    std::string grouped = plain.substr(0, sign);
    for (std::size_t i = sign; i < point; ++i) {
        // Counts the digits left before the point: "1234.00" has its point at 4, so the comma goes
        // in at i = 1; i > sign keeps one from leading "123.00".
        if (i > sign && (point - i) % 3 == 0)
            grouped += ',';
        grouped += plain[i];
    }
    return grouped + plain.substr(point);
}

}  // namespace tw
