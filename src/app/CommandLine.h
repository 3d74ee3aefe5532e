// What the program's command line asks for: a run (on the shop of the folder it names, if it
// names one), the usage, the version, or nothing sensible. Only reads the words it is given;
// opening the folder is ShopFolder's business, and nothing here needs a display.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

struct CommandLine {
    enum class Action { Run, ShowHelp, ShowVersion, Mistake };
    Action What = Action::Run;
    std::optional<std::string> Folder;  // for Run: the shop folder as given
    std::string Mistake;                // for Mistake: what is wrong, in one line
};

// The words after the program's name.
CommandLine ParseCommandLine(const std::vector<std::string_view>& words);
CommandLine ParseCommandLine(int argc, char** argv);

std::string UsageText();
std::string VersionText();

// Prints what a ShowHelp, ShowVersion or Mistake line asks for and gives the exit code:
// 0 for the usage and the version (on `out`), 2 for a mistake (one line on `err`).
int AnswerWithoutWindow(const CommandLine& line, std::ostream& out, std::ostream& err);

}  // namespace tw
