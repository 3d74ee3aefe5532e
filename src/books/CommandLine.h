// What the program's command line asks for: a run (on the shop of the folder it names, if it
// names one), one of the books modes beside the window (export, check, reprint, and the
// receivables modes: aged list, payments export, statement, recording a payment), the usage,
// the version, or nothing sensible. Only reads the words it is given; opening the folder and
// running a mode are other files' business, and nothing here needs a display.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/Amount.h"
#include "model/CalendarDate.h"

namespace tw {

struct CommandLine {
    enum class Action {
        Run,
        ShowHelp,
        ShowVersion,
        Mistake,
        ExportCsv,
        Check,
        Reprint,
        Aging,
        ExportPayments,
        Statement,
        RecordPayment
    };
    Action What = Action::Run;
    std::optional<std::string> Folder;  // for Run and the modes: the shop folder as given
    std::string Invoice;                // for Reprint: the invoice number as given
    // For ExportCsv and Reprint, and every mode that writes a file: where to write ("-":
    // stdout). A mode that sets it is held to OutputRefusal before it runs.
    std::string File;
    std::string Mistake;  // for Mistake: what is wrong, in one line

    // The receivables modes' operands and options, each read and checked here (a date that is
    // no real day, an amount that is not above 0 with at most two decimals, a method that is
    // none of the five, a text the journal cannot hold: a Mistake).
    std::string Account;               // Statement, RecordPayment
    std::optional<CalendarDate> AsOf;  // --as-of (Aging, Statement); none: today
    std::string Opening;               // --opening: "open", "settled" or "" (Aging, RecordPayment)
    Amount Paid;                       // RecordPayment: AMOUNT
    std::optional<CalendarDate> Date;  // --date; none: today
    std::string Method = "check";      // --method, as the journal writes it
    std::string Reference;             // --reference, in Latin-1
    struct Apply {
        std::string Invoice;
        std::optional<Amount> Paid;  // none: the smaller of what is open and what is left
    };
    std::vector<Apply> Applies;  // each --apply, in order
};

// The words after the program's name.
CommandLine ParseCommandLine(const std::vector<std::string_view>& words);
CommandLine ParseCommandLine(int argc, char** argv);

std::string UsageText();
std::string VersionText();

// The exit codes of every answer without the window.
inline constexpr int ExitDone = 0;
inline constexpr int ExitFaultsFound = 1;  // --check found errors, --export-csv damaged lines
inline constexpr int ExitFailed = 2;  // a usage mistake, or a file that cannot be read or written
                                      // (and a payment refused, nothing written)
inline constexpr int ExitShopInWindow = 5;  // a writing mode on a shop open in the window

// Prints what a ShowHelp, ShowVersion or Mistake line asks for and gives the exit code:
// 0 for the usage and the version (on `out`), 2 for a mistake (one line on `err`), and 2 with
// one line on `err` when `out` cannot take the usage or the version.
int AnswerWithoutWindow(const CommandLine& line, std::ostream& out, std::ostream& err);

}  // namespace tw
