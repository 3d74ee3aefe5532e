/*
 * Turns the words after the program's name into one CommandLine and answers the lines that need no
 * window. The parser goes through the words once, from left to right, and the first help, version
 * or mistaken word settles the result, so words after it are not looked at. With no such word the
 * action stays Run, with or without a folder. AnswerWithoutWindow then prints the text that
 * belongs to the action and gives the exit code.
 */
#include "app/CommandLine.h"

#include <ostream>

#ifndef TALLYWICK_VERSION
#error "TALLYWICK_VERSION comes from the project's version in CMakeLists.txt"
#endif

namespace tw {

namespace {

CommandLine Mistaken(std::string what) {
    CommandLine line;
    line.What = CommandLine::Action::Mistake;
    line.Mistake = std::move(what);
    return line;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string_view>& words) {
    CommandLine line;
    bool optionsEnded = false;
    for (std::string_view word : words) {
        // A lone "-" is too short to be an option and is taken as the folder. After "--" no word
        // is an option, so "-- -h" names a folder "-h" and a second "--" is a folder too.
        const bool option = !optionsEnded && word.size() > 1 && word.front() == '-';
        if (option && word == "--") {
            optionsEnded = true;
        } else if (option && (word == "--help" || word == "-h")) {
            line.What = CommandLine::Action::ShowHelp;
            return line;
        } else if (option && word == "--version") {
            line.What = CommandLine::Action::ShowVersion;
            return line;
        } else if (option) {
            return Mistaken("unknown option '" + std::string(word) + "'");
        } else if (word.empty()) {
            return Mistaken("the FOLDER is an empty name");
        } else if (line.Folder) {
            // Folder already holds an earlier word here, so reading it is allowed.
            return Mistaken("more than one FOLDER: '" + *line.Folder + "' and '" +
                            std::string(word) + "'");
        } else {
            line.Folder = std::string(word);
        }
    }
    return line;
}

CommandLine ParseCommandLine(int argc, char** argv) {
    std::vector<std::string_view> words;
    // Starts at 1 because argv[0] is the program's name; the views point into argv, and the folder
    // is copied out of them.
    for (int i = 1; i < argc; ++i) words.emplace_back(argv[i]);
    return ParseCommandLine(words);
}

std::string UsageText() {
    return "Usage: tallywick [FOLDER]\n"
           "       tallywick --help | --version\n"
           "\n"
           "Invoicing for a small shop. TALLYWICK works on the shop files in FOLDER, or in the\n"
           "current folder when no FOLDER is given. A FOLDER beginning with ~/ is taken inside\n"
           "your home folder. When FOLDER does not exist or holds none of the shop's seven\n"
           "files, TALLYWICK asks whether to start a new, empty shop there.\n"
           "\n"
           "Options:\n"
           "  -h, --help     show this help and exit\n"
           "      --version  show the version and exit\n"
           "  --             take the next word as the FOLDER, even if it begins with -\n";
}

std::string VersionText() {
    // The literals join while compiling, so TALLYWICK_VERSION must itself be a quoted string.
    return "tallywick " TALLYWICK_VERSION "\nLicence GPL-3.0-or-later\n";
}

int AnswerWithoutWindow(const CommandLine& line, std::ostream& out, std::ostream& err) {
    switch (line.What) {
        case CommandLine::Action::ShowHelp:
            out << UsageText();
            return 0;
        case CommandLine::Action::ShowVersion:
            out << VersionText();
            return 0;
        case CommandLine::Action::Mistake:
            err << "tallywick: " << line.Mistake << " (see tallywick --help)\n";
            return 2;
        // A Run line prints nothing.
        case CommandLine::Action::Run:
            break;
    }
    return 0;
}

}  // namespace tw
