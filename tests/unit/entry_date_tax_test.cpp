// "Enter &Invoice Date" and "&Enter Tax": what each prompt offers, what each answer leaves
// in the invoice and in the tax-rate file, and when the page is repainted.
#include <gtest/gtest.h>

#include "app/StartupCheck.h"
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

struct TaxCase {
    const char* Name;
    PromptAction Action;
    std::optional<std::string> File;  // the tax-rate file afterwards; nothing: not written
    Amount Rate;
    std::string AccountText;
};
void PrintTo(const TaxCase& row, std::ostream* out) {
    *out << row.Name;
}

const TaxCase TaxCases[] = {
    {"RateAsMultiplier", Type("0.0825"), "0.0825\r\n", 0.0825, "0.0825"},
    {"PercentSignGivesZeroButIsStoredAsTyped", Type("8.25%"), "8.25%\r\n", 0, "8.25%"},
    {"TrailingWordGivesZero", Type("0.0825 CA"), "0.0825 CA\r\n", 0, "0.0825 CA"},
    {"NoLeadingZero", Type(".07"), ".07\r\n", 0.07, ".07"},
    {"NothingAfterThePoint", Type("5."), "5.\r\n", 5, "5."},
    {"LeadingBlank", Type(" 0.07"), " 0.07\r\n", 0.07, " 0.07"},
    {"EmptyTextStoresAnEmptyLine", Type(""), "\r\n", 0, ""},
    {"OfferedTextKept", Keep(), "B200\r\n", 0, "B200"},
    {"CancelChangesNothing", TypeThenCancel("0.05"), std::nullopt, 0.07, "B200"},
};

class EnterTax : public EntryShop, public ::testing::WithParamInterface<TaxCase> {};

TEST_P(EnterTax, StoresTheTextAndSetsTheRate) {
    const TaxCase& row = GetParam();
    std::vector<std::string> before = Summary(invoice);
    std::vector<std::string> expected = Script(host, {Ask("TAXES", "B200", row.Action)});
    RunEnterTax(host, invoice);
    EXPECT_EQ(Transcript(host), expected);  // no repaint: nothing on the page changed
    EXPECT_EQ(invoice.TaxRate, row.Rate);
    EXPECT_EQ(invoice.AccountText, row.AccountText);
    if (row.File) {
        EXPECT_EQ(TempShop::ReadFile("win_f5.pas"), *row.File);
        // The next start reads the rate that the command applied.
        CurrentInvoice restarted;
        ReadTaxRateAtStartup(host, restarted);
        EXPECT_EQ(restarted.TaxRate, row.Rate);
    } else {
        EXPECT_FALSE(TempShop::Exists("win_f5.pas"));
    }
    // The invoice on screen keeps the totals recorded with the old rate.
    std::vector<std::string> after = Summary(invoice);
    before[1] = after[1] = "";
    EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(Answers, EnterTax, ::testing::ValuesIn(TaxCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(EntryShop, EnterTaxReplacesAStoredRate) {
    TempShop::WriteFile("win_f5.pas", "0.07\r\nleft over\r\n");
    Script(host, {Ask("TAXES", "B200", Type("0.05"))});
    RunEnterTax(host, invoice);
    EXPECT_EQ(TempShop::ReadFile("win_f5.pas"), "0.05\r\n");
    EXPECT_EQ(invoice.TaxRate, 0.05);
}

}  // namespace
}  // namespace tw::test
