#include "books/CsvFields.h"

#include <array>
#include <cstdint>
#include <cstring>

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

// The needs of every byte of `text`, together; eight bytes at a time pass while none of them
// is high or one of the four that ask for quotes.
unsigned Needs(std::string_view text) {
    constexpr std::uint64_t Ones = 0x0101010101010101ULL;
    constexpr std::uint64_t High = 0x8080808080808080ULL;
    auto hasByte = [](std::uint64_t word, unsigned char c) {
        const std::uint64_t x = word ^ (c * Ones);
        return (x - Ones) & ~x & High;
    };
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        if ((word & High) | hasByte(word, ',') | hasByte(word, '"') | hasByte(word, '\r') |
            hasByte(word, '\n'))
            break;
    }
    unsigned needs = 0;
    for (; i < text.size(); ++i) needs |= ByteNeeds[static_cast<unsigned char>(text[i])];
    return needs;
}

// Between quotes, each quote doubled.
void AppendQuoted(std::string& out, std::string_view field) {
    out += '"';
    for (std::size_t quote; (quote = field.find('"')) != std::string_view::npos;) {
        out.append(field.substr(0, quote + 1));
        out += '"';
        field.remove_prefix(quote + 1);
    }
    out.append(field);
    out += '"';
}

// Latin-1 as UTF-8: a run of ASCII as it stands, each other letter as its two bytes.
void AppendUtf8(std::string& out, std::string_view latin1) {
    while (!latin1.empty()) {
        std::size_t plain = 0;
        while (plain < latin1.size() && static_cast<unsigned char>(latin1[plain]) < 0x80) ++plain;
        out.append(latin1.substr(0, plain));
        latin1.remove_prefix(plain);
        if (latin1.empty())
            break;
        const auto code = static_cast<unsigned char>(latin1.front());
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
        latin1.remove_prefix(1);
    }
}

}  // namespace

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
    // Most fields of a row are amounts as stored: digits, a point, perhaps a minus, which
    // need neither quotes, nor conversion, nor the guard.
    if (kind == CsvKind::Amount && IsPlainDecimal(latin1)) {
        row.append(latin1);
        return;
    }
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
    if (needs & 2)
        AppendUtf8(field, latin1);
    else
        field.append(latin1);
    if (needs & 1)
        AppendQuoted(row, field);
    else
        row += field;
}

void AppendCsvHeader(std::string& out, std::span<const char* const> columns) {
    bool first = true;
    for (const char* column : columns) {
        AppendCsvField(out, column, CsvKind::Text, first);
        first = false;
    }
    out += CsvLineEnd;
}

}  // namespace tw
