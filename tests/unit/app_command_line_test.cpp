// The command line: a FOLDER, --help, --version, and one-line mistakes with exit code 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "books/CommandLine.h"

namespace tw {
namespace {

using Action = CommandLine::Action;

// Each row gives the words after the program's name. The first word that settles the outcome wins:
// "--version" before "--help" shows the version, and "--bogus" before "--help" is a mistake.
TEST(CommandLine, ReadsWordsIntoARunAHelpAVersionOrAMistake) {
    struct Case {
        std::vector<std::string_view> Words;
        Action What;
        std::optional<std::string> Folder;
        std::string Mistake;
    };
    // A lone "-" is a FOLDER, not an option. After "--" each word is an operand, even a second
    // "--", which is why "-x" and "--" there count as two folders. A "~" stays as typed, since the
    // parser does not expand it.
    const Case cases[] = {
        {{}, Action::Run, std::nullopt, ""},
        {{"shop"}, Action::Run, "shop", ""},
        {{"~/TALLYWICK"}, Action::Run, "~/TALLYWICK", ""},
        {{"/srv/My Shop/"}, Action::Run, "/srv/My Shop/", ""},
        {{"-"}, Action::Run, "-", ""},
        {{"--", "--help"}, Action::Run, "--help", ""},
        {{"--", "-x", "--"}, Action::Mistake, std::nullopt, "more than one FOLDER: '-x' and '--'"},
        {{"--help"}, Action::ShowHelp, std::nullopt, ""},
        {{"-h"}, Action::ShowHelp, std::nullopt, ""},
        {{"shop", "--help"}, Action::ShowHelp, std::nullopt, ""},
        {{"--version"}, Action::ShowVersion, std::nullopt, ""},
        {{"--version", "--help"}, Action::ShowVersion, std::nullopt, ""},
        {{"--bogus"}, Action::Mistake, std::nullopt, "unknown option '--bogus'"},
        {{"-platform", "offscreen"}, Action::Mistake, std::nullopt, "unknown option '-platform'"},
        {{"--help=all"}, Action::Mistake, std::nullopt, "unknown option '--help=all'"},
        {{"--bogus", "--help"}, Action::Mistake, std::nullopt, "unknown option '--bogus'"},
        {{"a", "b"}, Action::Mistake, std::nullopt, "more than one FOLDER: 'a' and 'b'"},
        {{""}, Action::Mistake, std::nullopt, "the FOLDER is an empty name"},
    };
    for (const Case& c : cases) {
        std::string words;
        // The brackets keep an empty word visible in a failure message, as " []", and show where a
        // word with spaces ends.
        for (std::string_view w : c.Words) words += " [" + std::string(w) + "]";
        const CommandLine line = ParseCommandLine(c.Words);
        EXPECT_EQ(line.What, c.What) << words;
        // The folder matters only when the program is to run; for help, version or a mistake the
        // test leaves open what the field holds.
        if (c.What == Action::Run) {
            EXPECT_EQ(line.Folder, c.Folder) << words;
        }
        EXPECT_EQ(line.Mistake, c.Mistake) << words;
    }
}

TEST(CommandLine, ArgvWithoutTheProgramsName) {
    // The arrays can be written to because argv is made of plain char pointers, to which a string
    // literal does not convert.
    char name[] = "tallywick", folder[] = "shop";
    char* argv[] = {name, folder, nullptr};
    // With a count of 1 the folder still sits in argv[1], so this also shows that the count, not
    // the closing null pointer, ends the reading.
    EXPECT_EQ(ParseCommandLine(1, argv).Folder, std::nullopt);
    EXPECT_EQ(ParseCommandLine(2, argv).Folder, "shop");
}

TEST(CommandLine, HelpAndVersionGoToStandardOutputAndAMistakeIsOneLineWithCode2) {
    struct Case {
        std::vector<std::string_view> Words;
        int Code;
        std::string Out;
        std::string Err;
    };
    // The texts are compared with the functions that make them, which proves only where they go.
    // What they say is checked after the loop.
    const Case cases[] = {
        {{"--help"}, 0, UsageText(), ""},
        {{"--version"}, 0, VersionText(), ""},
        {{"--bogus"}, 2, "", "tallywick: unknown option '--bogus' (see tallywick --help)\n"},
    };
    for (const Case& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(AnswerWithoutWindow(ParseCommandLine(c.Words), out, err), c.Code);
        EXPECT_EQ(out.str(), c.Out);
        EXPECT_EQ(err.str(), c.Err);
    }
    // The match covers the whole text, so anything before or after the two lines fails. The
    // version may be any three numbers with dots between, and a new release needs no change here.
    EXPECT_TRUE(std::regex_match(
        VersionText(),
        std::regex("tallywick [0-9]+\\.[0-9]+\\.[0-9]+\nLicence GPL-3.0-or-later\n")))
        << VersionText();
    EXPECT_TRUE(UsageText().starts_with("Usage: tallywick [FOLDER]\n")) << UsageText();
    EXPECT_NE(UsageText().find("--version"), std::string::npos);
}

// A mode may stand before or after the FOLDER, and its operands are taken in their fixed order.
// Too few or too many give one message naming what the mode takes. Two modes are a mistake even
// when the operands would suit one of them, as "a" and "b" would suit "--export-csv".
TEST(CommandLine, ReadsTheBooksModesWithTheirOperands) {
    struct Case {
        std::vector<std::string_view> Words;
        Action What;
        std::string Folder, Invoice, File, Mistake;
    };
    const Case cases[] = {
        {{"--export-csv", "~/shop", "books.csv"}, Action::ExportCsv, "~/shop", "", "books.csv", ""},
        {{"--export-csv", "shop", "-"}, Action::ExportCsv, "shop", "", "-", ""},
        {{"shop", "--export-csv", "out.csv"}, Action::ExportCsv, "shop", "", "out.csv", ""},
        {{"--check", "shop"}, Action::Check, "shop", "", "", ""},
        {{"--reprint", "shop", "1041", "copy.pdf"},
         Action::Reprint,
         "shop",
         "1041",
         "copy.pdf",
         ""},
        {{"--reprint", "--", "-shop", "-1", "-"}, Action::Reprint, "-shop", "-1", "-", ""},
        {{"--check", "shop", "--help"}, Action::ShowHelp, "", "", "", ""},
        {{"--check"}, Action::Mistake, "", "", "", "--check takes FOLDER"},
        {{"--check", "a", "b"}, Action::Mistake, "", "", "", "--check takes FOLDER"},
        {{"--export-csv", "shop"},
         Action::Mistake,
         "",
         "",
         "",
         "--export-csv takes FOLDER and FILE"},
        {{"--reprint", "shop", "1"},
         Action::Mistake,
         "",
         "",
         "",
         "--reprint takes FOLDER, INVOICE and FILE"},
        {{"--check", "--export-csv", "a", "b"},
         Action::Mistake,
         "",
         "",
         "",
         "more than one mode: '--check' and '--export-csv'"},
        {{"--check", ""}, Action::Mistake, "", "", "", "the FOLDER is an empty name"},
        {{"--export-csv", "shop", ""}, Action::Mistake, "", "", "", "the FILE is an empty name"},
    };
    for (const Case& c : cases) {
        std::string words;
        for (std::string_view w : c.Words) words += " [" + std::string(w) + "]";
        const CommandLine line = ParseCommandLine(c.Words);
        EXPECT_EQ(line.What, c.What) << words;
        EXPECT_EQ(line.Mistake, c.Mistake) << words;
        // Operands are compared only for the three modes. One that the mode does not take must be
        // empty: "--check shop" leaves both Invoice and File as "".
        if (c.What == Action::ExportCsv || c.What == Action::Check || c.What == Action::Reprint) {
            EXPECT_EQ(line.Folder, c.Folder) << words;
            EXPECT_EQ(line.Invoice, c.Invoice) << words;
            EXPECT_EQ(line.File, c.File) << words;
        }
    }
    // Holds the usage text to the modes the parser knows, so a mode renamed in one place only is
    // noticed.
    for (const char* mode : {"--export-csv FOLDER FILE", "--check FOLDER",
                             "--reprint FOLDER INVOICE FILE", "Exit status: 0"})
        EXPECT_NE(UsageText().find(mode), std::string::npos) << mode;
}

// A stream that takes nothing, as standard output on a full disk.
class FullBuffer : public std::streambuf {
protected:
    // The buffer has no room of its own, so a single character comes here and a block of text goes
    // to xsputn. Both refuse, and the stream on top turns bad whichever way the text is written.
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

// A script must be able to tell that the text was lost, so the exit code is 2 although the command
// line itself was right.
TEST(CommandLine, HelpOrVersionThatCannotBeWrittenIsExitCode2WithOneLine) {
    for (std::string_view word : {"--help", "--version"}) {
        // A new buffer and stream for each word, because a stream that has failed stays failed and
        // would spoil the second round.
        FullBuffer full;
        std::ostream out(&full);
        std::ostringstream err;
        EXPECT_EQ(AnswerWithoutWindow(ParseCommandLine({word}), out, err), 2) << word;
        const std::string said = err.str();
        // Only the start is fixed, so words may follow it, but the count below allows a single
        // newline in all.
        EXPECT_TRUE(said.starts_with("tallywick: cannot write to standard output")) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
}

}  // namespace
}  // namespace tw
