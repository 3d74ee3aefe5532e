// The check's look for UTF-8 in the shop's files, which are Latin-1: a field that holds a
// valid multi-byte UTF-8 sequence (C3 A9 for "é", E2 80 9C for a curly quote) was most likely
// written by a UTF-8 editor, and the program shows each such character as two or more. Named
// once per file, at its first line, with the count of such lines, which reads well on a large
// file. Not responsible for converting anything.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "books/ShopCheck.h"

namespace tw {

// The first valid multi-byte UTF-8 sequence of a text: where it begins (std::string_view::npos
// when the text holds none) and its length.
struct Utf8Sequence {
    std::size_t At = std::string_view::npos;
    std::size_t Length = 0;
};

Utf8Sequence FindUtf8Sequence(std::string_view text);

// The lines of one file that hold UTF-8.
struct Utf8Tally {
    int FirstLine = 0;   // 0 when none
    int Lines = 0;       // how many
    std::string Sample;  // the first sequence's bytes
    void See(std::string_view text, int line);
};

// The warning of `tally` for the file `name`, when it saw any.
void AddUtf8Warning(std::vector<ShopFault>& faults, std::string_view name, const Utf8Tally& tally);

}  // namespace tw
