// The receivables modes on the command line: their operands, each option's value taken as the
// next word whatever it begins with, and a one-line mistake (exit code 2) for a date that is
// no day, an amount the journal cannot hold, an option of another mode or one given twice.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "books/CommandLine.h"
#include "model/Amount.h"
#include "model/CalendarDate.h"

namespace tw {
namespace {

using Action = CommandLine::Action;

struct Case {
    const char* Name;
    std::vector<std::string_view> Words;
    Action What;
    std::string Mistake;  // for Action::Mistake
    // What is read, as "account|file|as-of|opening|amount|date|method|reference|applies".
    std::string Read;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.Name;
}

std::string DateText(const std::optional<CalendarDate>& date) {
    return date ? IsoDateText(*date) : "";
}

std::string ReadOf(const CommandLine& line) {
    std::string applies;
    for (const CommandLine::Apply& apply : line.Applies)
        applies += "[" + apply.Invoice + (apply.Paid ? "=" + FormatAmount(*apply.Paid) : "") + "]";
    return line.Account + "|" + line.File + "|" + DateText(line.AsOf) + "|" + line.Opening + "|" +
           (line.What == Action::RecordPayment ? FormatAmount(line.Paid) : "") + "|" +
           DateText(line.Date) + "|" + line.Method + "|" + line.Reference + "|" + applies;
}

class ReceivablesCommandLine : public testing::TestWithParam<Case> {};

TEST_P(ReceivablesCommandLine, ReadsTheModeOrNamesTheMistake) {
    const Case& c = GetParam();
    const CommandLine line = ParseCommandLine(c.Words);
    EXPECT_EQ(line.What, c.What);
    EXPECT_EQ(line.Mistake, c.Mistake);
    if (c.What != Action::Mistake) {
        EXPECT_EQ(line.Folder, "shop");
        EXPECT_EQ(ReadOf(line), c.Read);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Words, ReceivablesCommandLine,
    testing::Values(
        Case{"AgingToday", {"--aging", "shop", "-"}, Action::Aging, "", "|-|||||check||"},
        Case{"AgingAsOfAndOpening",
             {"--aging", "shop", "aged.csv", "--as-of", "2024-02-29", "--opening", "settled"},
             Action::Aging,
             "",
             "|aged.csv|2024-02-29|settled|||check||"},
        Case{"AsOfNoDay",
             {"--aging", "shop", "-", "--as-of", "2027-02-29"},
             Action::Mistake,
             "--as-of '2027-02-29' is no day of the calendar as YYYY-MM-DD",
             ""},
        Case{"AsOfNotIso",
             {"--aging", "shop", "-", "--as-of", "01/03/27"},
             Action::Mistake,
             "--as-of '01/03/27' is no day of the calendar as YYYY-MM-DD",
             ""},
        Case{"AsOfWithoutValue",
             {"--aging", "shop", "-", "--as-of"},
             Action::Mistake,
             "--as-of takes a DATE (YYYY-MM-DD)",
             ""},
        Case{"OpeningOther",
             {"--aging", "shop", "-", "--opening", "closed"},
             Action::Mistake,
             "--opening takes open or settled, not 'closed'",
             ""},
        Case{"AsOfTwice",
             {"--aging", "shop", "-", "--as-of", "2027-01-01", "--as-of", "2027-01-02"},
             Action::Mistake,
             "--as-of is given twice",
             ""},
        Case{"OptionOfAnotherMode",
             {"--export-payments", "shop", "-", "--as-of", "2027-01-01"},
             Action::Mistake,
             "--as-of is no option of --export-payments",
             ""},
        Case{"OptionOfAnOlderMode",
             {"--check", "shop", "--opening", "open"},
             Action::Mistake,
             "--opening is no option of --check",
             ""},
        Case{"OptionWithoutMode",
             {"shop", "--date", "2027-01-01"},
             Action::Mistake,
             "--date is an option of a receivables mode",
             ""},
        Case{"ExportPayments",
             {"--export-payments", "shop", "pay.csv"},
             Action::ExportPayments,
             "",
             "|pay.csv|||||check||"},
        Case{"Statement",
             {"--statement", "shop", "A100", "st.pdf", "--as-of", "2026-12-31"},
             Action::Statement,
             "",
             "A100|st.pdf|2026-12-31||||check||"},
        Case{"StatementShort",
             {"--statement", "shop", "A100"},
             Action::Mistake,
             "--statement takes FOLDER, ACCOUNT and FILE",
             ""},
        Case{"PaymentPlain",
             {"--record-payment", "shop", "A100", "1234.5"},
             Action::RecordPayment,
             "",
             "A100||||1234.50||check||"},
        Case{"PaymentEveryOption",
             {"--record-payment", "shop", "A100", " 60.00 ", "--date", "2027-01-02", "--method",
              "TRANSFER", "--reference", "-Caf\xC3\xA9 77", "--apply", "1001=10", "--apply", "1002",
              "--opening", "open"},
             Action::RecordPayment,
             "",
             "A100|||open|60.00|2027-01-02|transfer|-Caf\xE9 77|[1001=10.00][1002]"},
        Case{"ValuesThatLookLikeOptions",
             {"--record-payment", "--reference", "--help", "shop", "--apply", "-7", "B-2", "5"},
             Action::RecordPayment,
             "",
             "B-2||||5.00||check|--help|[-7]"},
        Case{"AmountZero",
             {"--record-payment", "shop", "A100", "0.00"},
             Action::Mistake,
             "the AMOUNT '0.00' is not above 0 with at most two decimals",
             ""},
        Case{"AmountThreeDecimals",
             {"--record-payment", "shop", "A100", "1.005"},
             Action::Mistake,
             "the AMOUNT '1.005' is not above 0 with at most two decimals",
             ""},
        Case{"AmountGrouped",
             {"--record-payment", "shop", "A100", "1,234.00"},
             Action::Mistake,
             "the AMOUNT '1,234.00' is not above 0 with at most two decimals",
             ""},
        Case{"ApplyAmountNegative",
             {"--record-payment", "shop", "A100", "5", "--apply", "1001=-1"},
             Action::Mistake,
             "--apply '1001=-1': the amount is not above 0 with at most two decimals",
             ""},
        Case{"ApplyNoInvoice",
             {"--record-payment", "shop", "A100", "5", "--apply", "=5"},
             Action::Mistake,
             "--apply '=5' names no invoice",
             ""},
        Case{"MethodUnknown",
             {"--record-payment", "shop", "A100", "5", "--method", "barter"},
             Action::Mistake,
             "--method takes check, cash, card, transfer or other, not 'barter'",
             ""},
        Case{"ReferenceWithMarker",
             {"--record-payment", "shop", "A100", "5", "--reference", "#12"},
             Action::Mistake,
             "--reference '#12' is no text the journal can hold (Latin-1, no control "
             "character, not beginning with #)",
             ""},
        Case{"ReferenceNotLatin1",
             {"--record-payment", "shop", "A100", "5", "--reference", "\xE2\x82\xAC"},
             Action::Mistake,
             "--reference '\xE2\x82\xAC' is no text the journal can hold (Latin-1, no control "
             "character, not beginning with #)",
             ""},
        Case{"AccountInLatin1",
             {"--statement", "shop", "CAF\xC3\x89", "-"},
             Action::Statement,
             "",
             "CAF\xC9|-|||||check||"},
        Case{"AccountWithMarker",
             {"--record-payment", "shop", "#A", "5"},
             Action::Mistake,
             "the ACCOUNT '#A' is no account number",
             ""},
        Case{"DateNoDay",
             {"--record-payment", "shop", "A100", "5", "--date", "2025-02-29"},
             Action::Mistake,
             "--date '2025-02-29' is no day of the calendar as YYYY-MM-DD",
             ""}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.Name); });

TEST(ReceivablesCommandLine, HelpListsTheWritingModeApartFromTheReadingOnes) {
    const std::string usage = UsageText();
    const std::size_t reading = usage.find("Modes that only read");
    const std::size_t writing = usage.find("The mode that writes");
    ASSERT_NE(reading, std::string::npos);
    ASSERT_NE(writing, std::string::npos);
    for (const char* mode : {"--aging FOLDER FILE", "--export-payments FOLDER FILE",
                             "--statement FOLDER ACCOUNT FILE", "--check FOLDER"}) {
        const std::size_t at = usage.find(mode, reading);
        EXPECT_TRUE(at > reading && at < writing) << mode;
    }
    EXPECT_GT(usage.find("--record-payment FOLDER ACCOUNT AMOUNT", writing), writing);
    EXPECT_NE(usage.find("5 the shop is open in a window"), std::string::npos);
}

}  // namespace
}  // namespace tw
