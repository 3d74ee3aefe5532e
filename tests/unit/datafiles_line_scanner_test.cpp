// Where the line scanner finds line ends: the first CR or LF from any place on, found again
// right however the searches before it went, and a window cut before the first Ctrl-Z.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datafiles/LineScanner.h"

namespace tw {
namespace {

struct FindCase {
    std::string Name;
    std::string Bytes;
    std::vector<std::size_t> From;  // the searches, in their order
    std::vector<std::size_t> Found;
};

TEST(LineScanner, FindsTheFirstCrOrLfFromEachPlace) {
    const std::string far = std::string(300, 'x');
    const std::vector<FindCase> cases = {
        {"CR LF lines", "ab\r\ncd\r\n", {0, 1, 2, 3, 4, 7, 8}, {2, 2, 2, 3, 6, 7, 8}},
        {"LF lines", "ab\ncd\n", {0, 3, 6}, {2, 5, 6}},
        {"lone CR lines", "ab\rcd\r", {0, 3}, {2, 5}},
        {"a CR far before an LF", "a\r" + far + "\n", {0, 2, 3}, {1, 302, 302}},
        {"an LF far before a CR", "a\n" + far + "\r", {0, 2, 302}, {1, 302, 302}},
        {"no line end", "abc", {0, 2, 3}, {3, 3, 3}},
        {"a search behind the one before", "a\rb\nc\r", {4, 0, 2, 5}, {5, 1, 3, 5}},
        {"empty", "", {0}, {0}},
    };
    for (const FindCase& c : cases) {
        LineScanner scanner;
        const ScanWindow window = scanner.Reset(c.Bytes.data(), c.Bytes.size());
        EXPECT_EQ(window.Size, c.Bytes.size()) << c.Name;
        EXPECT_FALSE(window.CtrlZ) << c.Name;
        std::vector<std::size_t> found;
        for (std::size_t from : c.From) found.push_back(scanner.FindLineEnd(from));
        EXPECT_EQ(found, c.Found) << c.Name;
    }
}

TEST(LineScanner, AWindowEndsBeforeItsFirstCtrlZ) {
    const std::string bytes = "ab\r\nc\x1a\r\nd\x1a";
    LineScanner scanner;
    const ScanWindow window = scanner.Reset(bytes.data(), bytes.size());
    EXPECT_EQ(window.Size, 5u);
    EXPECT_TRUE(window.CtrlZ);
    EXPECT_EQ(scanner.FindLineEnd(4), 5u);  // the end of the window, not the CR after it
    EXPECT_TRUE(scanner.IsCrLf(2));
    EXPECT_FALSE(scanner.IsCrLf(4));
}

TEST(LineScanner, ACrLfIsWholeOnlyInsideTheWindow) {
    const std::string bytes = "a\r";
    LineScanner scanner;
    EXPECT_EQ(scanner.Reset(bytes.data(), bytes.size()).Size, 2u);
    EXPECT_EQ(scanner.FindLineEnd(0), 1u);
    EXPECT_FALSE(scanner.IsCrLf(1));  // its LF, if any, is in the next window
}

}  // namespace
}  // namespace tw
