/*
 * Writes one Latin-1 text as a CSV field in UTF-8. A table of what each byte needs lets plain
 * texts be copied straight through; only the others are converted, guarded with an apostrophe
 * against being read as a formula, or quoted.
 */
#include "app/CsvFields.h"

#include <array>

namespace tw {

namespace {

bool StartsFormula(std::string_view text) {
    return !text.empty() && (text.front() == '=' || text.front() == '+' || text.front() == '-' ||
                             text.front() == '@');
}

// What a byte asks of a field: 1 quotes (a comma, a quote, a line end), 2 a UTF-8 pair.
constexpr auto ByteNeeds = [] {
    std::array<unsigned char, 256> needs{};
    for (unsigned char c : {',', '"', '\r', '\n'}) needs[c] = 1;
    for (int c = 0x80; c < 0x100; ++c) needs[static_cast<std::size_t>(c)] = 2;
    return needs;
}();

// The needs of every byte of `text`, together.
unsigned Needs(std::string_view text) {
    unsigned needs = 0;
    for (char c : text) needs |= ByteNeeds[static_cast<unsigned char>(c)];
    return needs;
}

bool NeedsQuotes(std::string_view text) {
    // Masks out the UTF-8 bit, so accented letters alone ask for no quotes.
    return (Needs(text) & 1) != 0;
}

void AppendUtf8(std::string& out, std::string_view latin1) {
    for (char c : latin1) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 0x80) {
            out += c;
        } else {
            // Latin-1 codes are the Unicode code points, so two bytes are enough: 0xE9 gives 0xC0
            // | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
}

}  // namespace

// Takes an optional minus, digits, and optionally a point with digits after it. "-13.41" passes;
// "", "-", ".5", "5." and "+5" do not.
bool IsPlainDecimal(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-')
        ++i;
    const std::size_t digits = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    if (i == digits)
        return false;
    if (i < text.size() && text[i] == '.') {
        const std::size_t fraction = ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        if (i == fraction)
            return false;
    }
    return i == text.size();
}

void AppendCsvField(std::string& row, std::string_view latin1, CsvKind kind, bool first) {
    if (!first)
        row += ',';
    // An amount such as "-5.00" stays a number, while the same characters as Text become "'-5.00".
    const bool guarded =
        StartsFormula(latin1) && (kind == CsvKind::Text || !IsPlainDecimal(latin1));
    const unsigned needs = Needs(latin1);
    if (!guarded && needs == 0) {
        row.append(latin1);
        return;
    }
    if (!guarded && needs == 2) {
        AppendUtf8(row, latin1);
        return;
    }
    std::string field;
    if (guarded)
        field += '\'';
    AppendUtf8(field, latin1);
    if (!NeedsQuotes(field)) {
        row += field;
        return;
    }
    row += '"';
    // Quotes inside the field are doubled, so a reader can tell them from the closing one.
    for (char c : field) {
        if (c == '"')
            row += '"';
        row += c;
    }
    row += '"';
}

}  // namespace tw
