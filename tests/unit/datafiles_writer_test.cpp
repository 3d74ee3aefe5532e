// How a data file is written: widths, CR LF line ends, the Ctrl-Z trim before an append, and
// the replacement of a whole file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "datafiles/DataFileWriter.h"
#include "support/ShopTest.h"

namespace tw {
namespace {

using DataFileWriterTest = test::ShopTest;

// A width is a minimum: shorter values get blanks on the left and longer ones are written whole.
// "abc" at width 5 gets two blanks, the 20 letters at width 15 are not cut, an empty field at
// width 3 is three blanks, and 3 at width 15 is 14 blanks and the digit.
TEST_F(DataFileWriterTest, WritesFieldsRightJustifiedAndWholeWithCrLf) {
    DataFileWriter file(host);
    file.CreateReplacement("spare.pas", "f.pas");
    file.WriteField("abc", 5);
    file.WriteField("abcdefghijklmnopqrst", 15);
    file.WriteField("plain");
    file.WriteField("", 3);
    file.EndLine();
    file.WriteInteger(-42);
    file.WriteInteger(3, 15);
    file.WriteInteger(9223372036854775807);
    file.EndLine();
    // Until this call the lines belong to spare.pas, so f.pas can be read for the result only
    // afterwards.
    file.CommitReplacement();
    EXPECT_EQ(Read("f.pas"),
              "  abcabcdefghijklmnopqrstplain   \r\n"
              "-42              39223372036854775807\r\n");
}

// Before and After are the bytes of f.pas around the append of one line, "new".
struct AppendCase {
    std::string Name;
    std::string Before;
    std::string After;
};

TEST_F(DataFileWriterTest, AppendingCutsAtACtrlZInTheLast128Bytes) {
    // Both strings are 200 bytes long, so the last 128 bytes begin at offset 72. In early the
    // Ctrl-Z is at offset 10 and stays as data; in late it is at offset 150, and the file is cut
    // to the 150 bytes before it.
    const std::string early = std::string(10, 'e') + "\x1a" + std::string(189, 'e');
    const std::string late = std::string(150, 'l') + "\x1a" + std::string(49, 'l');
    // After the cut, the writer adds a CR LF unless the remaining bytes end in CR or LF. In the
    // last two cases the Ctrl-Z sits at offset 72, the first byte searched, so the byte that
    // decides this lies just outside the last 128 and must still be looked at.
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
        DataFileWriter file(host);
        file.OpenForAppending("f.pas");
        file.WriteField("new");
        file.EndLine();
        file.Close();
        EXPECT_EQ(Read("f.pas"), c.After) << c.Name;
    }
}

TEST_F(DataFileWriterTest, AReplacementTakesTheFilesPlaceOnlyWhenCommitted) {
    Write("f.pas", "old\r\n");
    // The mode is set by hand so that the check at the end can tell a kept mode from the one a new
    // file would usually get.
    chmod("f.pas", 0640);
    DataFileWriter file(host);
    file.CreateReplacement("spare.pas", "f.pas");
    file.WriteField("new");
    file.EndLine();
    // The new line is already written, yet a reader of f.pas still sees the old contents in full.
    EXPECT_EQ(Read("f.pas"), "old\r\n");
    EXPECT_TRUE(Exists("spare.pas"));
    file.CommitReplacement();
    EXPECT_EQ(Read("f.pas"), "new\r\n");
    EXPECT_FALSE(Exists("spare.pas"));
    struct stat info;
    ASSERT_EQ(stat("f.pas", &info), 0);
    // The mask 07777 drops the file type bits from st_mode and leaves the permissions.
    EXPECT_EQ(info.st_mode & 07777, 0640u);  // the replaced file keeps its permissions
}

TEST_F(DataFileWriterTest, AnAbandonedReplacementLeavesTheFileAndNoScratch) {
    Write("f.pas", "old\r\n");
    {
        // The inner block ends the writer's life without a commit. Its destructor has to remove
        // the scratch file, as no other call here does.
        DataFileWriter file(host);
        file.CreateReplacement("spare.pas", "f.pas");
        file.WriteField("half");
    }
    EXPECT_EQ(Read("f.pas"), "old\r\n");
    EXPECT_FALSE(Exists("spare.pas"));
}

TEST_F(DataFileWriterTest, ALeftOverScratchFileDoesNoHarm) {
    Write("f.pas", "old\r\n");
    // The left-over is longer than "new" and its line end, so writing over it without emptying it
    // first would leave its tail in f.pas after the commit.
    Write("spare.pas", "left over from a stopped run, longer than the new contents\r\n");
    DataFileWriter file(host);
    file.CreateReplacement("spare.pas", "f.pas");
    file.WriteField("new");
    file.EndLine();
    file.CommitReplacement();
    EXPECT_EQ(Read("f.pas"), "new\r\n");
    EXPECT_FALSE(Exists("spare.pas"));
}

}  // namespace
}  // namespace tw
