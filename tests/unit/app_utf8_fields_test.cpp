// The check's look for UTF-8 in a Latin-1 field: only a whole, valid multi-byte sequence
// counts, wherever it stands in the text.
#include <gtest/gtest.h>

#include <string>

#include "books/Utf8Fields.h"

namespace tw {
namespace {

TEST(Utf8Fields, OnlyAValidMultiByteSequenceIsFound) {
    struct Case {
        std::string Text;
        std::size_t At;  // npos for none
        std::size_t Length;
    };
    constexpr auto None = std::string::npos;
    const Case cases[] = {
        {"Cafe Muller", None, 0},
        {"Caf\xc3\xa9", 3, 2},
        {"\xe2\x80\x9cquoted\xe2\x80\x9d", 0, 3},
        {"a long plain prefix \xf0\x9f\x98\x80", 20, 4},
        {"twelve bytes\xc3\xbc", 12, 2},
        {"Caf\xe9 M\xfcller", None, 0},  // Latin-1 letters
        {"\xc0\xa9 \xc1\xbf", None, 0},  // overlong two-byte forms
        {"\xe0\x80\xaf", None, 0},       // an overlong three-byte form
        {"\xed\xa0\x80", None, 0},       // a surrogate
        {"\xf4\x90\x80\x80", None, 0},   // above U+10FFFF
        {"12345678\xe2\x80", None, 0},   // cut off at the end
        {"\xc3 \xa9\xc3\xa9", 3, 2},     // a lead without its byte, then a whole one
        {"\xa9\xa9\xa9\xa9\xa9\xa9\xa9\xa9\xc3\xa9", 8, 2},
    };
    for (const Case& c : cases) {
        const Utf8Sequence found = FindUtf8Sequence(c.Text);
        EXPECT_EQ(found.At, c.At) << c.Text;
        if (c.At != None) {
            EXPECT_EQ(found.Length, c.Length) << c.Text;
        }
    }
}

}  // namespace
}  // namespace tw
