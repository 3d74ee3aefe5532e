/*
 * Looks for the shop's files by name at start-up and tells the user what is missing or odd.
 * ReadTaxRateAtStartup has to run before CheckStoredTaxRate, which judges the rate left in the
 * invoice. CheckStartupFiles depends on neither. No check changes a file, and only a Yes to the
 * missing files question ends the program.
 */
#include "app/StartupCheck.h"

#include <string>
#include <string_view>

#include "datafiles/DataFileNames.h"
#include "datafiles/SettingsFiles.h"

namespace tw {

namespace {

struct ProbedFile {
    std::string_view Name;
    std::string_view FragmentWhenMissing;
};

// The message lists the missing names in this order, each fragment bringing its own punctuation
// and line break.
constexpr ProbedFile ProbedFiles[] = {
    {"WIN_F1.PAS", "WIN_F1.PAS,\r"},  {"WIN_F2.PAS", " WIN_F2.PAS,\r"},
    {"WIN_F3.PAS", " WIN_F3.PAS,\r"}, {"WIN_F4.PAS", " WIN_F4.PAS,\r"},
    {"WIN_F5.PAS", " WIN_F5.PAS,\r"}, {"WIN_F6.PAS", " WIN_F6.PAS,\r"},
    {"MYLOGO.BMP", " MYLOGO.BMP.\r"},
};

constexpr std::string_view TaxRateProbeName = "WIN_F5.PAS";
// Has to stay the same, byte for byte, as the logo's fragment in ProbedFiles, because
// CheckStartupFiles compares the whole collected text with it.
constexpr std::string_view OnlyLogoMissing = " MYLOGO.BMP.\r";

}  // namespace

void ReadTaxRateAtStartup(Host& host, CurrentInvoice& invoice) {
    invoice.TaxRate = ProbeDataFileName(TaxRateProbeName) ? ReadStoredTaxRate(host) : Amount();
}

void CheckStartupFiles(Host& host) {
    std::string missing;
    for (const ProbedFile& file : ProbedFiles) {
        if (!ProbeDataFileName(file.Name))
            missing += file.FragmentWhenMissing;
    }
    if (missing.empty())
        return;

    std::string message;
    // Equal only when the logo alone is missing; one more missing file puts its fragment in front.
    if (missing == OnlyLogoMissing) {
        message = "**  MISSING  FILE  **\r\r" + missing + "\r" + "         Program will run" +
                  "\r    DO YOU WANT TO QUIT ?";
    } else {
        message = "**  MISSING  FILES  **\r\r" + missing + "\r" +
                  "Program will not run properly!!" + "\r    DO YOU WANT TO QUIT ?";
    }
    MessageResult answer = host.MessageBox(Owner::None(), message, "ERROR - FILE(S) MISSING",
                                           MessageIcon::Stop, MessageButtons::YesNo);
    if (answer == MessageResult::Yes)
        host.EndProgram(0);
}

void CheckStoredTaxRate(Host& host, const CurrentInvoice& invoice) {
    if (IsTaxRate(invoice.TaxRate))
        return;
    const std::string message = "The tax rate stored in WIN_F5.PAS is " + ReadTaxRateText(host) +
                                ",\rnot a rate from 0 to below 1: for 8.25 % it is 0.0825.\r\r" +
                                "Lines are taxed at it until Enter Tax sets the rate.";
    host.MessageBox(Owner::None(), message, "Tax Rate", MessageIcon::Warning, MessageButtons::Ok);
}

}  // namespace tw
