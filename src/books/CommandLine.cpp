/*
 * Turns the words of the command line into one CommandLine, and answers help, version and mistakes
 * in text. ParseCommandLine sorts the words into a mode, value options and operands in a single
 * pass, reading each option's value on the way. Only then does it check them against the mode's
 * row in ModeOptions, so options may stand before or after the mode. The first mistake found ends
 * the parsing and travels as text in the result, which AnswerWithoutWindow prints. Nothing here
 * looks at the folder or the file that is named.
 */
#include "books/CommandLine.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <ostream>

#include "receivables/JournalRecord.h"
#include "receivables/MoneyText.h"

#ifndef TALLYWICK_VERSION
#error "TALLYWICK_VERSION comes from the project's version in CMakeLists.txt"
#endif

namespace tw {

namespace {

// Starts from a fresh CommandLine, so nothing read before the mistake reaches the caller.
CommandLine Mistaken(std::string what) {
    CommandLine line;
    line.What = CommandLine::Action::Mistake;
    line.Mistake = std::move(what);
    return line;
}

// One row per mode. Count has to agree with the operands that ParseCommandLine and
// ReadReceivablesOperands take by index, since it is the one check on how many there are.
struct ModeOption {
    std::string_view Word;
    CommandLine::Action What;
    std::string_view Operands;  // as the usage names them
    std::size_t Count;
    std::string_view Options;  // the value options it takes, each as " --word"
};

// ParseCommandLine looks for an option in the last column as a piece of text with a space before
// it. No value option may therefore be the beginning of another one, or the shorter would be found
// where only the longer is listed.
constexpr ModeOption ModeOptions[] = {
    {"--export-csv", CommandLine::Action::ExportCsv, "FOLDER and FILE", 2, ""},
    {"--check", CommandLine::Action::Check, "FOLDER", 1, ""},
    {"--reprint", CommandLine::Action::Reprint, "FOLDER, INVOICE and FILE", 3, ""},
    {"--aging", CommandLine::Action::Aging, "FOLDER and FILE", 2, " --as-of --opening"},
    {"--export-payments", CommandLine::Action::ExportPayments, "FOLDER and FILE", 2, ""},
    {"--statement", CommandLine::Action::Statement, "FOLDER, ACCOUNT and FILE", 3, " --as-of"},
    {"--record-payment", CommandLine::Action::RecordPayment, "FOLDER, ACCOUNT and AMOUNT", 3,
     " --date --method --reference --apply --opening"},
};

// The pointer leads into the constant table and stays valid; null means the word is no mode. Only
// the exact word matches, in lower case.
const ModeOption* FindMode(std::string_view word) {
    for (const ModeOption& mode : ModeOptions) {
        if (mode.Word == word)
            return &mode;
    }
    return nullptr;
}

// The options that take the next word as their value, whatever it begins with.
constexpr std::string_view ValueOptions[] = {"--as-of",  "--opening",   "--date",
                                             "--method", "--reference", "--apply"};

// Each word accepted here needs its own branch in ReadValue, whose last branch takes whatever is
// left as --apply.
bool IsValueOption(std::string_view word) {
    for (std::string_view option : ValueOptions) {
        if (option == word)
            return true;
    }
    return false;
}

// What a value option names, as the usage and its mistakes say it.
std::string_view ValueName(std::string_view option) {
    if (option == "--as-of" || option == "--date")
        return "a DATE (YYYY-MM-DD)";
    if (option == "--opening")
        return "open or settled";
    if (option == "--method")
        return "check, cash, card, transfer or other";
    if (option == "--apply")
        return "INVOICE or INVOICE=AMOUNT";
    // Of the value options only --reference gets this far.
    return "a TEXT";
}

// Changes only the letters A to Z, whatever the locale; bytes from 0x80 up stay as they are.
std::string Lowered(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lowered;
}

// `utf8` as Latin-1, when every character of it is one; plain bytes below 0x80 as they are.
std::optional<std::string> Latin1Of(std::string_view utf8) {
    std::string latin1;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte < 0x80) {
            latin1 += static_cast<char>(byte);
        } else if ((byte == 0xC2 || byte == 0xC3) && i + 1 < utf8.size() &&
                   (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80) {
            // The two low bits of the lead byte become the top bits of the character: C3 A9 gives
            // 0xC0 | 0x29 = 0xE9, and C2 A3 gives 0x80 | 0x23 = 0xA3.
            latin1 += static_cast<char>(((byte & 0x03) << 6) |
                                        (static_cast<unsigned char>(utf8[i + 1]) & 0x3F));
            // Steps over the second byte, which on its own would be refused in the next round.
            ++i;
        } else {
            // A higher lead byte stands for a character above 0xFF, or the sequence is broken or
            // cut short. The whole text is refused, so no character is silently replaced.
            return std::nullopt;
        }
    }
    return latin1;
}

// Reads the value of `option` into `line`; the mistake, or "" when it reads.
std::string ReadValue(CommandLine& line, std::string_view option, std::string_view value) {
    const std::string quoted = "'" + std::string(value) + "'";
    if (option == "--as-of" || option == "--date") {
        const std::optional<CalendarDate> date = ReadIsoDate(value);
        if (!date)
            return std::string(option) + " " + quoted + " is no day of the calendar as YYYY-MM-DD";
        (option == "--as-of" ? line.AsOf : line.Date) = date;
    } else if (option == "--opening") {
        // Compared as typed, so "Open" is refused, while --method takes its word in any case.
        if (value != "open" && value != "settled")
            return "--opening takes open or settled, not " + quoted;
        line.Opening = value;
    } else if (option == "--method") {
        // "Cash" is looked up and stored as "cash", but a mistake quotes the word as the user
        // typed it.
        const std::string word = Lowered(value);
        if (std::find(std::begin(PaymentMethods), std::end(PaymentMethods), word) ==
            std::end(PaymentMethods))
            return "--method takes check, cash, card, transfer or other, not " + quoted;
        line.Method = word;
    } else if (option == "--reference") {
        // An empty reference is accepted without asking IsJournalText; any other text has to be
        // one that the journal can hold.
        const std::optional<std::string> latin1 = Latin1Of(value);
        if (!latin1 || (!latin1->empty() && !IsJournalText(*latin1)))
            return "--reference " + quoted +
                   " is no text the journal can hold (Latin-1, no control character, not "
                   "beginning with #)";
        line.Reference = *latin1;
    } else {  // --apply
        CommandLine::Apply apply;
        // The first equals sign divides the value: "1024=50.00" pays 50.00 on invoice 1024.
        // Without a sign, find gives npos, substr takes the whole value as the invoice, and Paid
        // stays as it was made.
        const std::size_t equals = value.find('=');
        apply.Invoice = value.substr(0, equals);
        if (apply.Invoice.empty() || !IsJournalText(apply.Invoice))
            return "--apply " + quoted + " names no invoice";
        if (equals != std::string_view::npos) {
            Amount paid;
            if (!ReadMoneyTyped(value.substr(equals + 1), paid))
                return "--apply " + quoted +
                       ": the amount is not above 0 with at most two decimals";
            apply.Paid = paid;
        }
        // Appended in the order typed; the same invoice named twice gives two entries here.
        line.Applies.push_back(std::move(apply));
    }
    return "";
}

// The operands of a receivables mode.
std::string ReadReceivablesOperands(CommandLine& line, const ModeOption& mode,
                                    const std::vector<std::string>& operands) {
    // Relies on the caller having checked the number of operands against mode.Count, as they are
    // taken by index without a look at the size.
    if (mode.What == CommandLine::Action::Statement) {
        line.File = operands[2];
    } else if (mode.What == CommandLine::Action::RecordPayment) {
        if (!ReadMoneyTyped(operands[2], line.Paid))
            return "the AMOUNT '" + operands[2] + "' is not above 0 with at most two decimals";
    } else {
        line.File = operands[1];
    }
    // Aging and the payments export name no account, so they are done once File is set. Without
    // this return their operands[1], the file name, would be read as an account.
    if (mode.What != CommandLine::Action::Statement &&
        mode.What != CommandLine::Action::RecordPayment)
        return "";
    // As the shop's files hold it.
    const std::optional<std::string> account = Latin1Of(operands[1]);
    // Latin1Of gives nothing for text outside Latin-1, and that has to be tested before the text
    // itself is looked at.
    if (!account || account->empty() || !IsJournalText(*account))
        return "the ACCOUNT '" + operands[1] + "' is no account number";
    line.Account = *account;
    return "";
}

}  // namespace

// Help and version return as soon as they are met: a mistake earlier on the line is reported
// instead of them, a later one is never reached.
CommandLine ParseCommandLine(const std::vector<std::string_view>& words) {
    CommandLine line;
    const ModeOption* mode = nullptr;
    std::vector<std::string> operands;
    std::vector<std::string_view> options;  // the value options given
    bool optionsEnded = false;
    for (std::size_t at = 0; at < words.size(); ++at) {
        const std::string_view word = words[at];
        // A lone "-" is too short to be an option and becomes an operand, which lets it stand for
        // standard output as FILE. After "--" no word is an option any more.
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
            // Giving the same mode twice is refused as well, since only the presence of an earlier
            // one is tested.
            if (mode)
                return Mistaken("more than one mode: '" + std::string(mode->Word) + "' and '" +
                                std::string(word) + "'");
            mode = named;
        } else if (option && IsValueOption(word)) {
            // Tested before the value is taken below, because words[++at] would otherwise read
            // past the end.
            if (at + 1 == words.size())
                return Mistaken(std::string(word) + " takes " + std::string(ValueName(word)));
            // Only --apply may be repeated, once for each invoice; a second value for another
            // option would overwrite the first.
            if (word != "--apply" &&
                std::find(options.begin(), options.end(), word) != options.end())
                return Mistaken(std::string(word) + " is given twice");
            options.push_back(word);
            // Moving `at` on here uses up the value, so the loop never sees it as a word of its
            // own: in "--reference --help" the second word is the reference, not a call for help.
            const std::string mistake = ReadValue(line, word, words[++at]);
            if (!mistake.empty())
                return Mistaken(mistake);
        } else if (option) {
            return Mistaken("unknown option '" + std::string(word) + "'");
        } else {
            operands.emplace_back(word);
        }
    }

    // Without a mode there is no row to check the options against, so the first one given is named
    // in the mistake.
    if (!mode && !options.empty())
        return Mistaken(std::string(options.front()) + " is an option of a receivables mode");
    if (mode) {
        // Has to come before any operand is taken by index. Every mode needs at least its FOLDER,
        // so operands[0] exists once the count agrees.
        if (operands.size() != mode->Count)
            return Mistaken(std::string(mode->Word) + " takes " + std::string(mode->Operands));
        if (operands[0].empty())
            return Mistaken("the FOLDER is an empty name");
        for (std::string_view option : options) {
            // The space put in front matches the one each option has in the table. For --aging, "
            // --as-of" is found and " --date" is not, so --date is refused there.
            if (mode->Options.find(" " + std::string(option)) == std::string_view::npos)
                return Mistaken(std::string(option) + " is no option of " +
                                std::string(mode->Word));
        }
        // Set only once the count, the folder and the options have passed; until then `line`
        // carries option values but no mode.
        line.What = mode->What;
        line.Folder = operands[0];
        if (mode->What == CommandLine::Action::Reprint) {
            line.Invoice = operands[1];
            line.File = operands[2];
        } else if (mode->What == CommandLine::Action::ExportCsv) {
            line.File = operands[1];
        } else if (mode->What != CommandLine::Action::Check) {
            const std::string mistake = ReadReceivablesOperands(line, *mode, operands);
            if (!mistake.empty())
                return Mistaken(mistake);
        }
        // --check and --record-payment take no FILE, so for them an empty File is no mistake.
        if (mode->What != CommandLine::Action::Check &&
            mode->What != CommandLine::Action::RecordPayment && line.File.empty())
            return Mistaken("the FILE is an empty name");
        return line;
    }
    // Without a mode the operands can only be a FOLDER, at most one. With none, Folder stays
    // unset, which OpenShopFolder takes as the working directory.
    for (const std::string& word : operands) {
        if (word.empty())
            return Mistaken("the FOLDER is an empty name");
        // Folder is set by the first word, so a second one ends up here, and both are named in the
        // mistake.
        if (line.Folder)
            return Mistaken("more than one FOLDER: '" + *line.Folder + "' and '" + word + "'");
        line.Folder = word;
    }
    return line;
}

// Skips argv[0], the program's own name. The views point into argv, and the operands are copied
// into strings while parsing.
CommandLine ParseCommandLine(int argc, char** argv) {
    std::vector<std::string_view> words;
    for (int i = 1; i < argc; ++i) words.emplace_back(argv[i]);
    return ParseCommandLine(words);
}

// Written by hand, not built from the tables above: a new mode, option or exit status has to be
// added here too.
std::string UsageText() {
    return "Usage: tallywick [FOLDER]\n"
           "       tallywick --export-csv FOLDER FILE\n"
           "       tallywick --check FOLDER\n"
           "       tallywick --reprint FOLDER INVOICE FILE\n"
           "       tallywick --aging FOLDER FILE [--as-of DATE] [--opening open|settled]\n"
           "       tallywick --export-payments FOLDER FILE\n"
           "       tallywick --statement FOLDER ACCOUNT FILE [--as-of DATE]\n"
           "       tallywick --record-payment FOLDER ACCOUNT AMOUNT [--date DATE] [--method M]\n"
           "                 [--reference R] [--apply INVOICE[=AMOUNT]]... [--opening "
           "open|settled]\n"
           "       tallywick --help | --version\n"
           "\n"
           "Invoicing for a small shop. TALLYWICK works on the shop files in FOLDER, or in the\n"
           "current folder when no FOLDER is given. A FOLDER beginning with ~/ is taken inside\n"
           "your home folder. When FOLDER does not exist or holds none of the shop's seven\n"
           "files, TALLYWICK asks whether to start a new, empty shop there.\n"
           "\n"
           "Modes that only read (these run without a window and change no shop file):\n"
           "  --export-csv FOLDER FILE        write every posted invoice to FILE as CSV for a\n"
           "                                  spreadsheet, one row per item line (- for\n"
           "                                  standard output)\n"
           "  --check FOLDER                  read every shop file and name each fault as\n"
           "                                  FILE:LINE: error: or warning: TEXT\n"
           "  --reprint FOLDER INVOICE FILE   write a PDF copy of posted invoice INVOICE to\n"
           "                                  FILE, marked COPY\n"
           "  --aging FOLDER FILE             write what each account owes as CSV, one row per\n"
           "                                  open invoice or credit, aged as of --as-of\n"
           "                                  (today when not given)\n"
           "  --export-payments FOLDER FILE   write every record of the receivables journal as\n"
           "                                  CSV, each payment's invoices in rows under it\n"
           "  --statement FOLDER ACCOUNT FILE write a statement of ACCOUNT as of --as-of to FILE\n"
           "                                  as PDF\n"
           "\n"
           "The mode that writes (to the receivables journal, without a window; refused with\n"
           "exit status 5 while the shop is open in a window):\n"
           "  --record-payment FOLDER ACCOUNT AMOUNT\n"
           "                                  record AMOUNT paid by ACCOUNT on --date (today\n"
           "                                  when not given), applied to each --apply INVOICE\n"
           "                                  (with =AMOUNT, that much of it), or else to its\n"
           "                                  open invoices oldest due first; what is left is\n"
           "                                  credit on the account\n"
           "\n"
           "Options:\n"
           "  -h, --help     show this help and exit\n"
           "      --version  show the version and exit\n"
           "  --as-of DATE   the day the figures are taken on, as YYYY-MM-DD\n"
           "  --date DATE    the day the payment was made, as YYYY-MM-DD\n"
           "  --method M     check (when not given), cash, card, transfer or other\n"
           "  --reference R  the check number or other reference of the payment\n"
           "  --apply INVOICE[=AMOUNT]\n"
           "                 pay INVOICE (given once for each invoice)\n"
           "  --opening open|settled\n"
           "                 how the invoices posted before the journal count: for a reading\n"
           "                 mode for this run only (open when not given); --record-payment on a\n"
           "                 shop that has posted invoices and no journal yet needs it, and\n"
           "                 writes it as the journal's first record\n"
           "  --             take the next words as operands, even if they begin with -\n"
           "Each option takes the next word as its value, even when it begins with -.\n"
           "\n"
           "Exit status: 0 done; 1 --check found errors, or --export-csv named lines it could\n"
           "not read whole (FILE written whole); 2 a mistake on the command line, a folder or\n"
           "file that could not be read or written, or a payment refused (with one line on\n"
           "standard error, nothing written); 5 the shop is open in a window (nothing written).\n";
}

std::string VersionText() {
    // The version is joined to the text beside it by the compiler, so the macro has to be a string
    // literal in quotes.
    return "tallywick " TALLYWICK_VERSION "\nLicence GPL-3.0-or-later\n";
}

// Gives ExitDone without writing anything for the window and the books modes too, so the result
// alone does not tell whether there was something to answer; line.What does.
int AnswerWithoutWindow(const CommandLine& line, std::ostream& out, std::ostream& err) {
    switch (line.What) {
        case CommandLine::Action::ShowHelp:
        case CommandLine::Action::ShowVersion: {
            // Cleared first, so that an error left by an earlier call is not given as the reason
            // below.
            errno = 0;
            out << (line.What == CommandLine::Action::ShowHelp ? UsageText() : VersionText());
            // Output may sit in a buffer until now, so a full disk can show only at the flush.
            // Testing `out` before it could report success for text that was never written.
            out.flush();
            if (out)
                return ExitDone;
            // Kept at once, since writing to `err` may change errno. When it is still 0, the
            // message leaves the reason out.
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
