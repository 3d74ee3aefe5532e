// "Enter &Invoice Date" and "&Enter Tax": what each prompt offers, what each answer leaves
// in the invoice and in the tax-rate file, and when the page is repainted.
#include <gtest/gtest.h>

#include "app/StartupCheck.h"
#include "support/AmountPrinting.h"
#include "support/EntrySession.h"

namespace tw::test {
namespace {

struct DateCase {
    const char* Name;
    Steps Session;
    std::string InvoiceDate;
};
void PrintTo(const DateCase& row, std::ostream* out) {
    *out << row.Name;
}

const DateCase DateCases[] = {
    {"TypedDateInWordsIsTakenWhole",
     {Ask("INVOICE  DATE", "12/31/05", Type("March the fifth")), Repaint()},
     "March the fifth"},
    {"TodayOfferedAndKept", {Ask("INVOICE  DATE", "12/31/05", Keep()), Repaint()}, "12/31/05"},
    {"EmptiedDate", {Ask("INVOICE  DATE", "12/31/05", Type("")), Repaint()}, ""},
    {"FiftyCharactersAtMost",
     {Ask("INVOICE  DATE", "12/31/05", Type(std::string(50, 'd') + "XYZ")), Repaint()},
     std::string(50, 'd')},
    // Nothing is repainted, though the invoice now holds today's date.
    {"CancelLeavesTodaysDate",
     {Ask("INVOICE  DATE", "12/31/05", TypeThenCancel("March the fifth"))},
     "12/31/05"},
};

class InvoiceDate : public EntryShop, public ::testing::WithParamInterface<DateCase> {};

TEST_P(InvoiceDate, ReplacesOnlyTheInvoiceDate) {
    const DateCase& row = GetParam();
    std::vector<std::string> before = Summary(invoice);
    std::vector<std::string> expected = Script(host, row.Session);
    RunInvoiceDate(host, invoice);
    EXPECT_EQ(Transcript(host), expected);
    EXPECT_EQ(invoice.InvoiceDateText, row.InvoiceDate);
    EXPECT_EQ(invoice.TodayText, "12/31/05");
    // Everything else, the order date and the flags included, stays as it was.
    std::vector<std::string> after = Summary(invoice);
    before[1] = after[1] = "";
    EXPECT_EQ(after, before);
    EXPECT_EQ(invoice.OrderDateText, "01/01/94");
}

INSTANTIATE_TEST_SUITE_P(Answers, InvoiceDate, ::testing::ValuesIn(DateCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A posted invoice says so and keeps its date; nothing is asked.
TEST_F(EntryShop, APostedInvoiceKeepsItsDate) {
    invoice.Posted = true;
    invoice.InvoiceNumberText = "1001";
    const std::vector<std::string> before = Summary(invoice);
    std::vector<std::string> expected = Script(
        host,
        {MessageStep("Invoice Posted", "Invoice 1001 is posted.\rIts date stays as it was posted.",
                     "information ok", MessageResult::Ok)});
    RunInvoiceDate(host, invoice);
    EXPECT_EQ(Transcript(host), expected);
    EXPECT_EQ(Summary(invoice), before);
    EXPECT_EQ(invoice.InvoiceDateText, "January 2, 1994");
    EXPECT_EQ(invoice.TodayText, "01/02/94");
}

const std::string NotATaxRate =
    "The tax rate is a number from 0 to below 1:\rfor 8.25 % enter 0.0825.\r\r"
    "The tax rate stays as it was.";

struct TaxCase {
    const char* Name;
    std::optional<std::string> Stored;  // the tax-rate file before; nothing: there is none
    std::string Offered;                // what the prompt opens with
    PromptAction Action;
    std::optional<std::string> File;  // the tax-rate file afterwards; nothing: as before
    double Rate;
};
void PrintTo(const TaxCase& row, std::ostream* out) {
    *out << row.Name;
}

// The invoice holds the rate 0.07 and the last account number typed, B200, which the prompt
// never offers.
const TaxCase TaxCases[] = {
    {"RateAsMultiplier", std::nullopt, "", Type("0.0825"), "0.0825\r\n", 0.0825},
    {"NoLeadingZero", std::nullopt, "", Type(".07"), ".07\r\n", 0.07},
    {"LeadingBlank", std::nullopt, "", Type(" 0.07"), " 0.07\r\n", 0.07},
    {"ZeroIsARate", std::nullopt, "", Type("0"), "0\r\n", 0},
    {"JustBelowOne", std::nullopt, "", Type("0.9999"), "0.9999\r\n", 0.9999},
    // The stored line is offered byte for byte; OK on it stores the same line again.
    {"StoredLineOfferedAndKept", " .050\r\nleft over\r\n", " .050", Keep(), " .050\r\n", 0.05},
    {"StoredRateReplaced", "0.07\r\nleft over\r\n", "0.07", Type("0.05"), "0.05\r\n", 0.05},
    {"CancelChangesNothing", "0.06\r\n", "0.06", TypeThenCancel("0.05"), std::nullopt, 0.07},
    // Refused: the old rate and the file stay.
    {"PercentageRefused", "0.07\r\n", "0.07", Type("8.25"), std::nullopt, 0.07},
    {"PercentSignRefused", std::nullopt, "", Type("8.25%"), std::nullopt, 0.07},
    {"TrailingWordRefused", std::nullopt, "", Type("0.0825 CA"), std::nullopt, 0.07},
    {"NegativeRefused", std::nullopt, "", Type("-0.05"), std::nullopt, 0.07},
    {"OneRefused", std::nullopt, "", Type("1"), std::nullopt, 0.07},
    {"PointAloneRefused", std::nullopt, "", Type("."), std::nullopt, 0.07},
    {"EmptyRefused", std::nullopt, "", Type(""), std::nullopt, 0.07},
    {"StoredAccountNumberRefused", "K500\r\n", "K500", Keep(), std::nullopt, 0.07},
};

class EnterTax : public EntryShop, public ::testing::WithParamInterface<TaxCase> {};

TEST_P(EnterTax, StoresOnlyARateAndOffersTheStoredLine) {
    const TaxCase& row = GetParam();
    if (row.Stored)
        TempShop::WriteFile("win_f5.pas", *row.Stored);
    std::vector<std::string> before = Summary(invoice);
    const bool refused = row.Action.Confirmed && !row.File;
    Steps session = {Ask("TAXES", row.Offered, row.Action)};
    if (refused)
        session.push_back(Error(NotATaxRate));
    std::vector<std::string> expected = Script(host, session);
    RunEnterTax(host, invoice);
    EXPECT_EQ(Transcript(host), expected);  // no repaint: nothing on the page changed
    EXPECT_EQ(invoice.TaxRate, test::AmountOf(row.Rate));
    if (row.File) {
        EXPECT_EQ(TempShop::ReadFile("win_f5.pas"), *row.File);
        // The next start reads the rate that the command applied.
        CurrentInvoice restarted;
        ReadTaxRateAtStartup(host, restarted);
        EXPECT_EQ(restarted.TaxRate, test::AmountOf(row.Rate));
    } else if (row.Stored) {
        EXPECT_EQ(TempShop::ReadFile("win_f5.pas"), *row.Stored);
    } else {
        EXPECT_FALSE(TempShop::Exists("win_f5.pas"));
    }
    // The invoice on screen, the account number typed last included, and the totals recorded
    // with the old rate, stay as they were.
    EXPECT_EQ(Summary(invoice), before);
}

INSTANTIATE_TEST_SUITE_P(Answers, EnterTax, ::testing::ValuesIn(TaxCases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace tw::test
