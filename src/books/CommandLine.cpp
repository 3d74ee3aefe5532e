#include "books/CommandLine.h"

#include <cerrno>
#include <cstring>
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

struct ModeOption {
    std::string_view Word;
    CommandLine::Action What;
    std::string_view Operands;  // as the usage names them
    std::size_t Count;
};

constexpr ModeOption ModeOptions[] = {
    {"--export-csv", CommandLine::Action::ExportCsv, "FOLDER and FILE", 2},
    {"--check", CommandLine::Action::Check, "FOLDER", 1},
    {"--reprint", CommandLine::Action::Reprint, "FOLDER, INVOICE and FILE", 3},
};

const ModeOption* FindMode(std::string_view word) {
    for (const ModeOption& mode : ModeOptions) {
        if (mode.Word == word)
            return &mode;
    }
    return nullptr;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string_view>& words) {
    CommandLine line;
    const ModeOption* mode = nullptr;
    std::vector<std::string> operands;
    bool optionsEnded = false;
    for (std::string_view word : words) {
        const bool option = !optionsEnded && word.size() > 1 && word.front() == '-';
        if (option && word == "--") {
            optionsEnded = true;
        } else if (option && (word == "--help" || word == "-h")) {
            line.What = CommandLine::Action::ShowHelp;
            return line;
        } else if (option && word == "--version") {
            line.What = CommandLine::Action::ShowVersion;
            return line;
        } else if (const ModeOption* named = option ? FindMode(word) : nullptr) {
            if (mode)
                return Mistaken("more than one mode: '" + std::string(mode->Word) + "' and '" +
                                std::string(word) + "'");
            mode = named;
        } else if (option) {
            return Mistaken("unknown option '" + std::string(word) + "'");
        } else {
            operands.emplace_back(word);
        }
    }

    if (mode) {
        if (operands.size() != mode->Count)
            return Mistaken(std::string(mode->Word) + " takes " + std::string(mode->Operands));
        if (operands[0].empty())
            return Mistaken("the FOLDER is an empty name");
        line.What = mode->What;
        line.Folder = operands[0];
        if (mode->What == CommandLine::Action::Reprint) {
            line.Invoice = operands[1];
            line.File = operands[2];
        } else if (mode->What == CommandLine::Action::ExportCsv) {
            line.File = operands[1];
        }
        if (mode->What != CommandLine::Action::Check && line.File.empty())
            return Mistaken("the FILE is an empty name");
        return line;
    }
    for (const std::string& word : operands) {
        if (word.empty())
            return Mistaken("the FOLDER is an empty name");
        if (line.Folder)
            return Mistaken("more than one FOLDER: '" + *line.Folder + "' and '" + word + "'");
        line.Folder = word;
    }
    return line;
}

CommandLine ParseCommandLine(int argc, char** argv) {
    std::vector<std::string_view> words;
    for (int i = 1; i < argc; ++i) words.emplace_back(argv[i]);
    return ParseCommandLine(words);
}

std::string UsageText() {
    return "Usage: tallywick [FOLDER]\n"
           "       tallywick --export-csv FOLDER FILE\n"
           "       tallywick --check FOLDER\n"
           "       tallywick --reprint FOLDER INVOICE FILE\n"
           "       tallywick --help | --version\n"
           "\n"
           "Invoicing for a small shop. TALLYWICK works on the shop files in FOLDER, or in the\n"
           "current folder when no FOLDER is given. A FOLDER beginning with ~/ is taken inside\n"
           "your home folder. When FOLDER does not exist or holds none of the shop's seven\n"
           "files, TALLYWICK asks whether to start a new, empty shop there.\n"
           "\n"
           "Books for your accountant (these run without a window and change no shop file):\n"
           "  --export-csv FOLDER FILE        write every posted invoice to FILE as CSV for a\n"
           "                                  spreadsheet, one row per item line (- for\n"
           "                                  standard output)\n"
           "  --check FOLDER                  read every shop file and name each fault as\n"
           "                                  FILE:LINE: error: or warning: TEXT\n"
           "  --reprint FOLDER INVOICE FILE   write a PDF copy of posted invoice INVOICE to\n"
           "                                  FILE, marked COPY\n"
           "\n"
           "Options:\n"
           "  -h, --help     show this help and exit\n"
           "      --version  show the version and exit\n"
           "  --             take the next words as operands, even if they begin with -\n"
           "\n"
           "Exit status: 0 done; 1 --check found errors, or --export-csv named lines it could\n"
           "not read whole (FILE written whole); 2 a mistake on the command line, or a folder or\n"
           "file that could not be read or written (with one line on standard error).\n";
}

std::string VersionText() {
    return "tallywick " TALLYWICK_VERSION "\nLicence GPL-3.0-or-later\n";
}

int AnswerWithoutWindow(const CommandLine& line, std::ostream& out, std::ostream& err) {
    switch (line.What) {
        case CommandLine::Action::ShowHelp:
        case CommandLine::Action::ShowVersion: {
            errno = 0;
            out << (line.What == CommandLine::Action::ShowHelp ? UsageText() : VersionText());
            out.flush();
            if (out)
                return ExitDone;
            const int error = errno;
            err << "tallywick: cannot write to standard output"
                << (error != 0 ? std::string(": ") + std::strerror(error) : std::string()) << "\n";
            return ExitFailed;
        }
        case CommandLine::Action::Mistake:
            err << "tallywick: " << line.Mistake << " (see tallywick --help)\n";
            return ExitFailed;
        default:
            break;
    }
    return ExitDone;
}

}  // namespace tw
