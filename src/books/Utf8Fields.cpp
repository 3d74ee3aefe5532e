/*
 * Finds multi-byte UTF-8 in text that should be Latin-1 and turns it into one warning per file.
 * FindUtf8Sequence gives the first valid sequence of a text, Utf8Tally::See counts the texts that
 * hold one and keeps the first as a sample, and AddUtf8Warning words the result once the file has
 * been seen.
 */
#include "books/Utf8Fields.h"

#include <cstdint>
#include <cstring>

namespace tw {

namespace {

bool Continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The length of the valid sequence at `at` (2 to 4), or 0: no overlong form, no surrogate,
// nothing above U+10FFFF.
std::size_t SequenceAt(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    }
    // The length is tested before byte(1) is read, so a sequence cut off by the end of the text
    // gives 0. The narrowed range refuses E0 80 (overlong, below A0) and ED A0 (a surrogate, above
    // 9F), while C3 A9 passes with length 2.
    if (length == 0 || text.size() - at < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (!Continuation(byte(i)))
            return 0;
    }
    return length;
}

}  // namespace

Utf8Sequence FindUtf8Sequence(std::string_view text) {
    constexpr std::uint64_t High = 0x8080808080808080ULL;
    std::size_t at = 0;
    while (at < text.size()) {
        // Plain ASCII, the common case, eight bytes at a time.
        if (text.size() - at >= 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, text.data() + at, 8);
            // The mask holds the top bit of each byte, so zero means eight ASCII bytes, whatever
            // the byte order.
            if ((word & High) == 0) {
                at += 8;
                continue;
            }
        }
        // Bytes 80 to C1 cannot begin a valid sequence. A lead byte without its followers, such as
        // a Latin-1 E9 before a plain letter, is stepped over by one.
        if (static_cast<unsigned char>(text[at]) >= 0xC2) {
            if (const std::size_t length = SequenceAt(text, at); length != 0)
                return {at, length};
        }
        ++at;
    }
    return {};
}

void Utf8Tally::See(std::string_view text, int line) {
    const Utf8Sequence found = FindUtf8Sequence(text);
    if (found.At == std::string_view::npos)
        return;
    // A text counts once however many sequences it holds; the line and sample stay those of the
    // first.
    if (Lines++ == 0) {
        FirstLine = line;
        Sample = std::string(text.substr(found.At, found.Length));
    }
}

void AddUtf8Warning(std::vector<ShopFault>& faults, std::string_view name, const Utf8Tally& tally) {
    if (tally.Lines == 0)
        return;
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string bytes;
    for (char c : tally.Sample) {
        // Without the cast, a signed char of 128 or above would be negative and index outside Hex.
        // C3 gives 12 and 3, written "C3".
        const auto value = static_cast<unsigned char>(c);
        bytes += std::string(bytes.empty() ? "" : " ") + Hex[value >> 4] + Hex[value & 15];
    }
    faults.push_back(ShopFault{
        std::string(name), tally.FirstLine, false,
        "UTF-8 text in a field (the bytes " + bytes + " are one character in UTF-8; the files " +
            "are Latin-1, so the program shows them as " + std::to_string(tally.Sample.size()) +
            "), " + std::to_string(tally.Lines) + (tally.Lines == 1 ? " line" : " lines") +
            " in all: convert the file with iconv -f UTF-8 -t LATIN1"});
}

}  // namespace tw
