// The start-up steps that look at the shop directory: the tax rate read when its file is
// there, and the message that names the missing files and offers to quit.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/StartupCheck.h"
#include "support/AmountPrinting.h"
#include "support/ShopTest.h"

namespace tw {
namespace {

using fake::Message;
using test::EndCode;
using StartupCheckTest = test::ShopTest;

// The message lists missing names in this order, in upper case. AllBut and the read-only test
// build their directories from the list, so a name changed here must also change in the expected
// texts below.
const std::vector<std::string> SevenFiles = {"win_f1.pas", "win_f2.pas", "win_f3.pas", "win_f4.pas",
                                             "win_f5.pas", "win_f6.pas", "mylogo.bmp"};

// Builds the complete log line, so the buttons and the caption are compared along with the text.
// The text must already have gone through Logged.
std::string MessageLine(const std::string& text) {
    return "message none stop yes-no caption=\"ERROR - FILE(S) MISSING\" text=\"" + text + "\"";
}

// The message text as the log shows it, with each "\r" written out.
std::string Logged(std::string text) {
    std::string out;
    // Only a carriage return is rewritten, as a backslash and an r: "A\rB" grows from three
    // characters to four. Everything else is copied as it is.
    for (char c : text) out += c == '\r' ? std::string("\\r") : std::string(1, c);
    return out;
}

// Message holds real carriage returns: it is used raw to script the answer and passed through
// Logged for the expected log line.
struct CheckCase {
    std::string Name;
    std::vector<std::string> Files;  // written as empty files
    std::vector<std::string> Directories;
    std::string Message;  // empty: nothing is shown
};

// Keeps the order of SevenFiles. A name in left that is not one of the seven is ignored, so a
// misspelt one would leave all seven files in place.
std::vector<std::string> AllBut(std::vector<std::string> left) {
    std::vector<std::string> files;
    for (const std::string& name : SevenFiles) {
        if (std::find(left.begin(), left.end(), name) == left.end())
            files.push_back(name);
    }
    return files;
}

TEST_F(StartupCheckTest, NamesTheMissingFiles) {
    const std::string ending = "\r    DO YOU WANT TO QUIT ?";
    // The leading "\r" adds to the one that ends the list of names, which leaves a blank line
    // before "Program will not run properly!!".
    const std::string notProperly = "\rProgram will not run properly!!" + ending;
    // The logo missing alone gets the singular heading and "Program will run"; a missing data file
    // gets the plural and the stronger warning. WIN_F1.PAS has no space before it, the other names
    // have one, and the logo ends in a full stop instead of a comma.
    const std::vector<CheckCase> cases = {
        {"all seven present", SevenFiles, {}, ""},
        {"only the logo missing",
         AllBut({"mylogo.bmp"}),
         {},
         "**  MISSING  FILE  **\r\r MYLOGO.BMP.\r\r         Program will run" + ending},
        {"one data file missing",
         AllBut({"win_f2.pas"}),
         {},
         "**  MISSING  FILES  **\r\r WIN_F2.PAS,\r" + notProperly},
        {"the first file and the logo missing",
         AllBut({"win_f1.pas", "mylogo.bmp"}),
         {},
         "**  MISSING  FILES  **\r\rWIN_F1.PAS,\r MYLOGO.BMP.\r" + notProperly},
        {"the first present, another missing",
         AllBut({"win_f4.pas"}),
         {},
         "**  MISSING  FILES  **\r\r WIN_F4.PAS,\r" + notProperly},
        {"everything missing",
         {},
         {},
         "**  MISSING  FILES  **\r\rWIN_F1.PAS,\r WIN_F2.PAS,\r WIN_F3.PAS,\r WIN_F4.PAS,\r"
         " WIN_F5.PAS,\r WIN_F6.PAS,\r MYLOGO.BMP.\r" +
             notProperly},
        {"a directory stands for a file", AllBut({"win_f3.pas"}), {"win_f3.pas"}, ""},
        {"upper- and mixed-case names stand for the files",
         {"WIN_F1.PAS", "Win_F2.Pas", "win_f3.pas", "win_f4.PAS", "WIN_F5.pas", "win_F6.pas",
          "MyLogo.Bmp"},
         {},
         ""},
        {"a near name is not the file",
         AllBut({"win_f6.pas"}),
         {"win_f6.pa", "win_f6.pas.bak"},
         "**  MISSING  FILES  **\r\r WIN_F6.PAS,\r" + notProperly},
    };
    for (const CheckCase& c : cases) {
        // Files left by the previous case would count as present. This empties the current
        // directory, so the test must run in a scratch one.
        for (const auto& entry : std::filesystem::directory_iterator(".")) {
            std::filesystem::remove_all(entry.path());
        }
        for (const std::string& name : c.Files) Write(name, "");
        for (const std::string& name : c.Directories) std::filesystem::create_directory(name);
        host.ClearLog();
        // The answer is No because Yes would end the program, and the remaining cases could not
        // run.
        if (!c.Message.empty())
            host.Answer(Message(c.Message).No());
        CheckStartupFiles(host);
        std::vector<std::string> expected;
        if (!c.Message.empty())
            expected.push_back(MessageLine(Logged(c.Message)));
        // The whole log is compared, so for a case with an empty Message a single logged line is a
        // failure.
        EXPECT_EQ(host.Log(), expected) << c.Name;
    }
}

TEST_F(StartupCheckTest, AReadOnlyEmptyFileCountsAsPresent) {
    for (const std::string& name : SevenFiles) Write(name, "");
    // With no content and no write permission, the file shows that its presence alone is what
    // counts.
    ASSERT_EQ(chmod("win_f1.pas", 0444), 0);
    CheckStartupFiles(host);
    EXPECT_TRUE(host.Log().empty());
}

TEST_F(StartupCheckTest, YesEndsTheProgramWithZeroAndTouchesNothing) {
    Write("win_f1.pas", "A1\r\n");
    host.Answer(Message("**  MISSING  FILES  **\r\r WIN_F2.PAS,\r WIN_F3.PAS,\r WIN_F4.PAS,\r"
                        " WIN_F5.PAS,\r WIN_F6.PAS,\r MYLOGO.BMP.\r\rProgram will not run "
                        "properly!!\r    DO YOU WANT TO QUIT ?")
                    .Yes());
    EXPECT_EQ(EndCode([&] { CheckStartupFiles(host); }), 0);
    EXPECT_EQ(host.Log().back(), "end-program 0");
    EXPECT_EQ(Read("win_f1.pas"), "A1\r\n");
    // A default-constructed iterator marks the end, so the distance is the number of entries. One
    // means that none of the six missing files was created.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(StartupCheckTest, TheTaxRateIsReadWhenItsFileIsThere) {
    CurrentInvoice invoice;
    // Starts from a rate other than zero, so the zero expected below proves that a missing file
    // resets the rate and does not just leave it alone.
    invoice.TaxRate = ParseAmount("0.5");
    ReadTaxRateAtStartup(host, invoice);
    EXPECT_EQ(invoice.TaxRate, Amount());
    EXPECT_FALSE(Exists("win_f5.pas"));

    const std::vector<std::pair<std::string, double>> cases = {
        {"win_f5.pas", 0.0825},
        {"WIN_F5.PAS", 0.0825},
        {"Win_F5.Pas", 0.0825},
    };
    for (const auto& [name, rate] : cases) {
        for (const auto& entry : std::filesystem::directory_iterator(".")) {
            std::filesystem::remove_all(entry.path());
        }
        Write(name, "0.0825\r\n");
        // Without this reset, the 0.0825 read for the previous spelling would let the next one
        // pass unread.
        invoice.TaxRate = Amount();
        ReadTaxRateAtStartup(host, invoice);
        EXPECT_EQ(invoice.TaxRate, test::AmountOf(rate)) << name;
    }

    // The invoice still holds 0.0825 from the loop, so the zero shows that text which is no number
    // replaces the old rate.
    Write("win_f5.pas", "letters\r\n");
    ReadTaxRateAtStartup(host, invoice);
    EXPECT_EQ(invoice.TaxRate, Amount());
    EXPECT_TRUE(host.Log().empty());
}

// Which stored lines the start-up names as no rate; nothing else is shown or changed.
TEST_F(StartupCheckTest, AStoredRateOutsideZeroToBelowOneIsNamed) {
    // The lower bound is included and the upper one is not: "0" passes and "1" is named. "letters"
    // passes because it is read as zero.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"8.25", true},    {"-0.05", true}, {"1", true},     {"1.5e1", true},
        {"0.0825", false}, {"0", false},    {"0.99", false}, {"letters", false},
    };
    for (const auto& [line, named] : cases) {
        fake::FakeHost check;
        Write("win_f5.pas", line + "\r\n");
        // The message repeats the line as stored, so "1.5e1" is shown that way and not as 15.
        const std::string text = "The tax rate stored in WIN_F5.PAS is " + line +
                                 ",\rnot a rate from 0 to below 1: for 8.25 % it is 0.0825.\r\r"
                                 "Lines are taxed at it until Enter Tax sets the rate.";
        if (named)
            check.Answer(Message(text).Ok());
        CurrentInvoice invoice;
        ReadTaxRateAtStartup(check, invoice);
        // Runs after the read, on the same invoice, and must leave the file as it was even when
        // the rate is named.
        CheckStoredTaxRate(check, invoice);
        const std::vector<std::string> expected =
            named
                ? std::vector<std::string>{"message none warning ok caption=\"Tax Rate\" text=\"" +
                                           Logged(text) + "\""}
                : std::vector<std::string>{};
        EXPECT_EQ(check.Log(), expected) << line;
        EXPECT_EQ(Read("win_f5.pas"), line + "\r\n");
    }
}

TEST_F(StartupCheckTest, ATaxRateEntryThatCannotBeReadStopsTheProgram) {
    // A directory under this name satisfies CheckStartupFiles, but here its content is needed and
    // reading it fails. The program then ends with 5, the number in the runtime error message.
    std::filesystem::create_directory("win_f5.pas");
    host.Answer(Message("Runtime error 5 at 0001:0010.").Ok());
    CurrentInvoice invoice;
    EXPECT_EQ(EndCode([&] { ReadTaxRateAtStartup(host, invoice); }), 5);
}

}  // namespace
}  // namespace tw
