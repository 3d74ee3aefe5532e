// How a data file is read and written: line ends, Ctrl-Z, read limits, widths, numbers, the
// Ctrl-Z trim before an append, and the replacement of a whole file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "datafiles/DataFileReader.h"
#include "unit/datafiles_test_support.h"

namespace tw {
namespace {

class DataFileReaderTest : public test::ShopTest {
protected:
    // The lines of "f.pas" as the record loop reads one-line records.
    std::vector<std::string> ReadLines(int limit) {
        DataFileReader file(host);
        file.OpenForReading("f.pas");
        std::vector<std::string> lines;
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
        std::string line(static_cast<std::size_t>(i % 97), static_cast<char>('a' + i % 26));
        bytes += line + "\r\n";
        expected.push_back(line);
    }
    Write("f.pas", bytes);
    EXPECT_EQ(ReadLines(255), expected);
}

TEST_F(DataFileReaderTest, AtEndAndPeekOnlyLook) {
    Write("f.pas", "ab\r\n");
    DataFileReader file(host);
    file.OpenForReading("f.pas");
    EXPECT_FALSE(file.AtEnd());
    EXPECT_FALSE(file.AtEnd());
    EXPECT_EQ(file.PeekChar(), 'a');
    EXPECT_EQ(file.ReadField(), "ab");
    EXPECT_FALSE(file.AtEnd());  // the line end is still to be skipped
    EXPECT_EQ(file.ReadField(), "");
    file.SkipLine();
    EXPECT_TRUE(file.AtEnd());
    EXPECT_EQ(file.PeekChar(), -1);
    EXPECT_EQ(file.ReadField(), "");  // reading past the end is no failure
    file.SkipLine();
    file.Close();
}

TEST_F(DataFileReaderTest, ReadWholeFieldTakesALineOfAnyLength) {
    const std::string longLine(100000, 'q');
    Write("f.pas", longLine + "\nnext\r\n");
    DataFileReader file(host);
    file.OpenForReading("f.pas");
    EXPECT_EQ(file.ReadWholeField(), longLine);
    file.SkipLine();
    EXPECT_EQ(file.ReadWholeField(), "next");
    file.Close();
}

struct NumberCase {
    std::string Bytes;
    bool IsNumber;
    double Value;
};

TEST_F(DataFileReaderTest, ReadNumberTakesTheFirstWord) {
    const std::vector<NumberCase> cases = {
        {"0.0825\r\n", true, 0.0825},
        {"  \t\r\n 0.0825 and more words", true, 0.0825},
        {"", true, 0},
        {"\r\n\r\n   ", true, 0},
        {"\x1a"
         "0.5",
         true, 0},
        {"0.5\x1a"
         "9",
         true, 0.5},
        {"-3", true, -3},
        {"+2.5", true, 2.5},
        {"1e2", true, 100},
        {"7E-1", true, 0.7},
        {"abc", false, 0},
        {"0.08x", false, 0},
        {".5", false, 0},
        {"5.", false, 0},
        {"1e", false, 0},
        {"--1", false, 0},
        {"1" + std::string(70, '0'), true, 1e63},  // only the first 64 characters count
    };
    for (const NumberCase& c : cases) {
        Write("f.pas", c.Bytes);
        DataFileReader file(host);
        file.OpenForReading("f.pas");
        double value = -1;
        EXPECT_EQ(file.ReadNumber(value), c.IsNumber) << c.Bytes;
        if (c.IsNumber) {
            EXPECT_DOUBLE_EQ(value, c.Value) << c.Bytes;
        }
        file.Close();
    }
}

TEST_F(DataFileReaderTest, WritesFieldsRightJustifiedAndWholeWithCrLf) {
    DataFileReader file(host);
    file.CreateOrTruncate("f.pas");
    file.WriteField("abc", 5);
    file.WriteField("abcdefghijklmnopqrst", 15);
    file.WriteField("plain");
    file.WriteField("", 3);
    file.EndLine();
    file.WriteInteger(-42);
    file.WriteInteger(3, 15);
    file.WriteInteger(9223372036854775807);
    file.EndLine();
    file.Close();
    EXPECT_EQ(Read("f.pas"),
              "  abcabcdefghijklmnopqrstplain   \r\n"
              "-42              39223372036854775807\r\n");
}

TEST_F(DataFileReaderTest, CreateOrTruncateEmptiesAFileThatWasBeingRead) {
    Write("f.pas", "old contents\r\n");
    DataFileReader file(host);
    file.OpenForReading("f.pas");
    EXPECT_EQ(file.ReadField(), "old contents");
    file.CreateOrTruncate("f.pas");
    file.WriteField("new");
    file.EndLine();
    file.Close();
    EXPECT_EQ(Read("f.pas"), "new\r\n");
}

struct AppendCase {
    std::string Name;
    std::string Before;
    std::string After;
};

TEST_F(DataFileReaderTest, AppendingCutsAtACtrlZInTheLast128Bytes) {
    const std::string early = std::string(10, 'e') + "\x1a" + std::string(189, 'e');
    const std::string late = std::string(150, 'l') + "\x1a" + std::string(49, 'l');
    const std::vector<AppendCase> cases = {
        {"plain file", "a\r\n", "a\r\nnew\r\n"},
        {"empty file", "", "new\r\n"},
        {"Ctrl-Z at the end", "a\r\n\x1a", "a\r\nnew\r\n"},
        {"cut at the first of two",
         "a\r\n\x1a"
         "b\x1a",
         "a\r\nnew\r\n"},
        {"only a Ctrl-Z", "\x1a", "new\r\n"},
        {"Ctrl-Z before the last 128 bytes stays", early, early + "\r\nnew\r\n"},
        {"Ctrl-Z within the last 128 bytes", late, std::string(150, 'l') + "\r\nnew\r\n"},
        // A last line without its line end (a file edited by hand) is ended first, so the
        // new record is not glued to it.
        {"last line without a line end", "a\r\nb", "a\r\nb\r\nnew\r\n"},
        {"a lone CR ends the last line", "a\r", "a\rnew\r\n"},
        {"a lone LF ends the last line", "a\n", "a\nnew\r\n"},
        {"cut at a Ctrl-Z right after a line", "a\x1a", "a\r\nnew\r\n"},
        {"Ctrl-Z first in the last 128 bytes",
         std::string(72, 'x') + "\x1a" + std::string(127, 'z'),
         std::string(72, 'x') + "\r\nnew\r\n"},
        {"Ctrl-Z first in the last 128 bytes after a line end",
         std::string(70, 'x') + "\r\n\x1a" + std::string(127, 'z'),
         std::string(70, 'x') + "\r\nnew\r\n"},
    };
    for (const AppendCase& c : cases) {
        Write("f.pas", c.Before);
        DataFileReader file(host);
        file.OpenForAppending("f.pas");
        file.WriteField("new");
        file.EndLine();
        file.Close();
        EXPECT_EQ(Read("f.pas"), c.After) << c.Name;
    }
}

TEST_F(DataFileReaderTest, AReplacementTakesTheFilesPlaceOnlyWhenCommitted) {
    Write("f.pas", "old\r\n");
    chmod("f.pas", 0640);
    DataFileReader file(host);
    file.CreateReplacement("spare.pas", "f.pas");
    file.WriteField("new");
    file.EndLine();
    EXPECT_EQ(Read("f.pas"), "old\r\n");
    EXPECT_TRUE(Exists("spare.pas"));
    file.CommitReplacement();
    EXPECT_EQ(Read("f.pas"), "new\r\n");
    EXPECT_FALSE(Exists("spare.pas"));
    struct stat info;
    ASSERT_EQ(stat("f.pas", &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);  // the replaced file keeps its permissions
}

TEST_F(DataFileReaderTest, AnAbandonedReplacementLeavesTheFileAndNoScratch) {
    Write("f.pas", "old\r\n");
    {
        DataFileReader file(host);
        file.CreateReplacement("spare.pas", "f.pas");
        file.WriteField("half");
    }
    EXPECT_EQ(Read("f.pas"), "old\r\n");
    EXPECT_FALSE(Exists("spare.pas"));
}

TEST_F(DataFileReaderTest, ALeftOverScratchFileDoesNoHarm) {
    Write("f.pas", "old\r\n");
    Write("spare.pas", "left over from a stopped run, longer than the new contents\r\n");
    DataFileReader file(host);
    file.CreateReplacement("spare.pas", "f.pas");
    file.WriteField("new");
    file.EndLine();
    file.CommitReplacement();
    EXPECT_EQ(Read("f.pas"), "new\r\n");
    EXPECT_FALSE(Exists("spare.pas"));
}

}  // namespace
}  // namespace tw
