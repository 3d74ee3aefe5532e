// The command line: a FOLDER, --help, --version, and one-line mistakes with exit code 2.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace tw {
namespace {

using Action = CommandLine::Action;

TEST(CommandLine, ReadsWordsIntoARunAHelpAVersionOrAMistake) {
    struct Case {
        std::vector<std::string_view> Words;
        Action What;
        std::optional<std::string> Folder;
        std::string Mistake;
    };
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
        for (std::string_view w : c.Words) words += " [" + std::string(w) + "]";
        const CommandLine line = ParseCommandLine(c.Words);
        EXPECT_EQ(line.What, c.What) << words;
        if (c.What == Action::Run) {
            EXPECT_EQ(line.Folder, c.Folder) << words;
        }
        EXPECT_EQ(line.Mistake, c.Mistake) << words;
    }
}

TEST(CommandLine, ArgvWithoutTheProgramsName) {
    char name[] = "tallywick", folder[] = "shop";
    char* argv[] = {name, folder, nullptr};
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
    EXPECT_TRUE(std::regex_match(
        VersionText(),
        std::regex("tallywick [0-9]+\\.[0-9]+\\.[0-9]+\nLicence GPL-3.0-or-later\n")))
        << VersionText();
    EXPECT_TRUE(UsageText().starts_with("Usage: tallywick [FOLDER]\n")) << UsageText();
    EXPECT_NE(UsageText().find("--version"), std::string::npos);
}

}  // namespace
}  // namespace tw
