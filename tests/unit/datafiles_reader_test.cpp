// How a data file is read: line ends, Ctrl-Z, read limits, lines across the read buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "datafiles/DataFileReader.h"
#include "support/ShopTest.h"

namespace tw {
namespace {

// ReadLines treats a line as a whole record: open, read one field, skip to the next line, and
// repeat until the end.
class DataFileReaderTest : public test::ShopTest {
protected:
    // The lines of "f.pas" as the record loop reads one-line records.
    std::vector<std::string> ReadLines(int limit) {
        DataFileReader file(host);
        file.OpenForReading("f.pas");
        std::vector<std::string> lines;
        // The end is tested after a line has been read, so an empty file gives one empty line.
        // SkipLine drops what ReadField left behind: with limit 3, "abcdef" gives "abc", "def" is
        // skipped along with the line end, and "g" comes next.
        do {
            lines.push_back(file.ReadField(limit));
            file.SkipLine();
        } while (!file.AtEnd());
        file.Close();
        return lines;
    }
};

struct LinesCase {
    std::string Name;
    std::string Bytes;
    int Limit;
    std::vector<std::string> Lines;
};

// CR LF counts as one line end, and a CR or LF alone as one too: "a\r\r\nb" is a line end, then a
// CR LF, so an empty line lies between "a" and "b". Ctrl-Z (0x1a) ends the file wherever it
// stands. Some literals are split after \x1a because a following "b" would be taken as another hex
// digit.
TEST_F(DataFileReaderTest, ReadsLinesByEveryLineEndCtrlZAndLimit) {
    const std::string longLine(300, 'x');
    const std::vector<LinesCase> cases = {
        {"empty file gives one empty line", "", 255, {""}},
        {"CR LF lines", "a\r\nb\r\n", 255, {"a", "b"}},
        {"last line without line end", "a\r\nb", 255, {"a", "b"}},
        {"a trailing blank line is one more line", "a\r\nb\r\n\r\n", 255, {"a", "b", ""}},
        {"two trailing blank lines", "a\r\n\r\n\r\n", 255, {"a", "", ""}},
        {"LF-only lines, as an editor writes them", "a\nb\nc\n", 255, {"a", "b", "c"}},
        {"lone CR lines", "a\rb\r", 255, {"a", "b"}},
        {"CR LF followed by a lone LF", "a\r\n\nb", 255, {"a", "", "b"}},
        {"a CR before CR LF", "a\r\r\nb", 255, {"a", "", "b"}},
        {"Ctrl-Z inside ends the file", "a\x1a\r\nb\r\n", 255, {"a"}},
        {"Ctrl-Z at the start of a line",
         "a\r\n\x1a"
         "b\r\n",
         255,
         {"a"}},
        {"Ctrl-Z at the end", "a\r\nb\x1a", 255, {"a", "b"}},
        {"only a Ctrl-Z", "\x1a", 255, {""}},
        {"a line longer than the limit", longLine + "\r\nz\r\n", 255, {std::string(255, 'x'), "z"}},
        {"a small limit", "abcdef\r\ng\r\n", 3, {"abc", "g"}},
        {"blanks are kept", " a \r\n\tb\r\n", 255, {" a ", "\tb"}},
        {"Latin-1 characters pass through", "caf\xe9\r\n", 255, {"caf\xe9"}},
        {"other control characters are kept, far into a line",
         std::string(20, 'x') + "\t\x01" + std::string(14, 'y') + "\x19\x1b" +
             std::string(30, 'z') + "\r\nw\r\n",
         255,
         {std::string(20, 'x') + "\t\x01" + std::string(14, 'y') + "\x19\x1b" +
              std::string(30, 'z'),
          "w"}},
    };
    for (const LinesCase& c : cases) {
        Write("f.pas", c.Bytes);
        EXPECT_EQ(ReadLines(c.Limit), c.Lines) << c.Name;
    }
}

TEST_F(DataFileReaderTest, ReadsAcrossTheReadBuffer) {
    // Lines that straddle the buffer's edge, and a CR LF split across it.
    std::string bytes;
    std::vector<std::string> expected;
    for (int i = 0; bytes.size() < 200000; ++i) {
        // Lengths run from 0 to 96 and then start again, while the letter changes from line to
        // line. Line ends therefore fall at shifting offsets, and a lost or repeated piece shows
        // in the comparison. No line reaches the limit of 255, so none is cut.
        std::string line(static_cast<std::size_t>(i % 97), static_cast<char>('a' + i % 26));
        bytes += line + "\r\n";
        expected.push_back(line);
    }
    Write("f.pas", bytes);
    EXPECT_EQ(ReadLines(255), expected);
}

// The checks follow one position through the file, so their order matters. AtEnd and PeekChar
// leave that position alone: after two AtEnd calls and a PeekChar, ReadField still gets "ab" from
// its first letter.
TEST_F(DataFileReaderTest, AtEndAndPeekOnlyLook) {
    Write("f.pas", "ab\r\n");
    DataFileReader file(host);
    file.OpenForReading("f.pas");
    EXPECT_FALSE(file.AtEnd());
    EXPECT_FALSE(file.AtEnd());
    EXPECT_EQ(file.PeekChar(), 'a');
    EXPECT_EQ(file.ReadField(), "ab");
    EXPECT_FALSE(file.AtEnd());  // the line end is still to be skipped
    // ReadField stops in front of the line end and does not step over it, so a second call finds
    // nothing. SkipLine is what moves on.
    EXPECT_EQ(file.ReadField(), "");
    file.SkipLine();
    EXPECT_TRUE(file.AtEnd());
    EXPECT_EQ(file.PeekChar(), -1);
    EXPECT_EQ(file.ReadField(), "");  // reading past the end is no failure
    file.SkipLine();
    file.Close();
}

TEST_F(DataFileReaderTest, ReadLineTakesALineOfAnyLength) {
    const std::string longLine(100000, 'q');
    Write("f.pas", longLine + "\nnext\r\n");
    DataFileReader file(host);
    file.OpenForReading("f.pas");
    std::string spill;
    ReadLineResult line = file.ReadLine(spill);
    EXPECT_EQ(line.Text, longLine);
    EXPECT_TRUE(line.Ended);
    line = file.ReadLine(spill);
    EXPECT_EQ(line.Text, "next");
    EXPECT_TRUE(line.Ended);
    EXPECT_TRUE(file.AtEnd());
    file.Close();

    // Keeping only the first bytes, a line within the buffer and one across it alike.
    for (std::size_t length : {std::size_t{10}, std::size_t{1000}, std::size_t{300000}}) {
        Write("f.pas", std::string(length, 'q') + "\r\nnext");
        file.OpenForReading("f.pas");
        line = file.ReadLine(spill, 100);
        EXPECT_EQ(line.Text, std::string(std::min<std::size_t>(length, 100), 'q'));
        EXPECT_EQ(line.Length, length);
        EXPECT_TRUE(line.Ended);
        line = file.ReadLine(spill, 100);
        EXPECT_EQ(line.Text, "next");
        EXPECT_EQ(line.Length, 4u);
        EXPECT_FALSE(line.Ended);
        file.Close();
    }
}

// PeekLineEquals answers only what the buffer alone can tell, and takes nothing.
TEST_F(DataFileReaderTest, PeekLineEqualsTellsYesNoOrCannotTell) {
    struct Case {
        std::string File;
        std::optional<bool> Answer;
    };
    const std::vector<Case> cases = {
        {"A100\r\nrest\r\n", true},
        {"A1000\r\nrest\r\n", false},
        {"A10\r\nrest\r\n", false},
        {"A100\nrest\r\n", std::nullopt},  // a lone LF: not the program's line end
        {"A100\rrest\r\n", std::nullopt},  // a lone CR
        {"A100", std::nullopt},            // no line end before the file's end
        {"A100\x1a\r\n", std::nullopt},    // a Ctrl-Z ends the file
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        Write("f.pas", c.File);
        DataFileReader file(host);
        file.OpenForReading("f.pas");
        file.PeekChar();  // the buffer is filled by a first look
        EXPECT_EQ(file.PeekLineEquals("A100"), c.Answer) << ::testing::PrintToString(c.File);
        std::string spill;
        EXPECT_EQ(file.ReadLine(spill).Text, c.File.substr(0, c.File.find_first_of("\r\n\x1a")))
            << "the look took something of " << ::testing::PrintToString(c.File);
        file.Close();
    }
}

}  // namespace
}  // namespace tw
