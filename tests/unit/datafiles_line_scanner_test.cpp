// Where the line scanner finds line ends: the first CR or LF from any place on, found again
// right however the searches before it went, and a window cut before the first Ctrl-Z; and
// what its one pass tells of the window's other bytes: the places of its control bytes, in
// the sixteen-byte runs and in the rest, and whether a byte before a Ctrl-Z is 128 or above.
#include <gtest/gtest.h>

#include <cstdint>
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

TEST(LineScanner, KeepsThePlacesOfControlBytesAndSeesHighBytes) {
    struct Case {
        std::string Name;
        std::string Bytes;
        std::vector<std::uint32_t> Controls;
        bool High;
        std::size_t Size;  // before a Ctrl-Z
    };
    const std::string run(16, 'x');
    const Case cases[] = {
        {"none", run + run + "abc", {}, false, 35},
        {"in both halves of a run", "ab\tdefgh\x7fj\r\nmnop" + run, {2, 8, 10, 11}, false, 32},
        {"every byte of a run",
         std::string(16, '\n'),
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
         false,
         16},
        {"in the rest after the runs", run + "a\x01\r\n", {17, 18, 19}, false, 20},
        {"a high byte in a run", run + "\xc3\xa9" + run, {}, true, 34},
        {"a high byte in the rest", run + "ab\xe9", {}, true, 19},
        {"a Ctrl-Z in a run, controls before it", "a\rb\x1a\r\n" + run, {1}, false, 3},
        {"a high byte after a Ctrl-Z in its run", "ab\x1a\xe9" + run, {}, false, 2},
        {"a high byte before a Ctrl-Z in its run", "\xe9\x1a" + run, {}, true, 1},
        {"a high byte after a Ctrl-Z in the rest", run + "a\x1a\xe9", {}, false, 17},
        {"a Ctrl-Z in the run after a high one",
         "\xe9" + run.substr(1) + "ab\n\x1a" + run,
         {18},
         true,
         19},
    };
    for (const Case& c : cases) {
        LineScanner scanner;
        const ScanWindow window = scanner.Reset(c.Bytes.data(), c.Bytes.size());
        const auto controls = scanner.ControlBytes();
        EXPECT_EQ(std::vector<std::uint32_t>(controls.begin(), controls.end()), c.Controls)
            << c.Name;
        EXPECT_EQ(scanner.HasHighByte(), c.High) << c.Name;
        EXPECT_EQ(window.Size, c.Size) << c.Name;
        EXPECT_EQ(window.CtrlZ, c.Size < c.Bytes.size()) << c.Name;
    }
}

TEST(LineScanner, ALaterSmallerWindowForgetsTheMarksOfTheOneBefore) {
    const std::string first = std::string(40, '\n'), second = "ab\r\n";
    LineScanner scanner;
    scanner.Reset(first.data(), first.size());
    EXPECT_EQ(scanner.ControlBytes().size(), 40u);
    scanner.Reset(second.data(), second.size());
    const auto controls = scanner.ControlBytes();
    EXPECT_EQ(std::vector<std::uint32_t>(controls.begin(), controls.end()),
              (std::vector<std::uint32_t>{2, 3}));
    EXPECT_EQ(scanner.FindLineEnd(0), 2u);
    EXPECT_EQ(scanner.FindLineEnd(4), 4u);
}

}  // namespace
}  // namespace tw
