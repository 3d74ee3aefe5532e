// "S&tart Manual Invoice" after its header: lines typed by hand, every way the line loop
// ends, and the texts kept from one invoice to the next across both entry commands and the
// tax and invoice-date commands. The tax rate is 0.07 unless a session sets another.
#include <gtest/gtest.h>

#include "support/EntrySession.h"

namespace tw::test {
namespace {

// Plays scripted answers through the manual invoice command and compares two things with what is
// expected: the prompts and boxes that came up, and the texts, totals and items the invoice holds
// afterwards. A table of sessions drives one parameterised test, in which every session continues
// from the same accepted header, so a row spells out only its line prompts and what follows the
// header in the summary. A separate test runs four commands on one invoice object, because texts
// carried over between commands show only in a longer sequence.
struct LineCase {
    // Ends up in the gtest test name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* Name;
    // The closing Repaint() belongs in each row, after an error or a cancel as well; the opening
    // one comes with AcmeHeader().
    Steps Lines;                     // after the accepted header of AcmeHeader()
    // Must hold at least the flags, since the test reads After[0] without checking.
    std::vector<std::string> After;  // the flags, then from the line texts on
};
// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of LineCase;
// without it a failure would print the row's raw bytes.
void PrintTo(const LineCase& row, std::ostream* out) {
    *out << row.Name;
}

// The rows below copy these constants while the table is initialised at run time, in order of
// definition, so they must stay above it. A manual line raises the items flag only once it is
// recorded: a session stopped at the quantity, or refused for its amount, still ends with items=0.
const std::string HeaderOnly = "flags header=1 items=0 logo=1";
const std::string WithItems = "flags header=1 items=1 logo=1";
// Yes charges the invoice's rate on the line: 4 at 2.50 is 10.00, with 0.70 tax at 0.07.
const Step TaxableYes = Question(" TAX?", "Is Product Taxable?", Yes);
const Step TaxableNo = Question(" TAX?", "Is Product Taxable?", No);

// Gives the texts last accepted at the prompts, which need not belong to a recorded item. An
// answer that is refused, such as an empty price, stays here, while text typed before Cancel does
// not.
std::string LineOf(const std::string& code, const std::string& description,
                   const std::string& price, const std::string& quantity) {
    return "line code=\"" + code + "\" description=\"" + description + "\" price=\"" + price +
           "\" quantity=\"" + quantity + "\"";
}

// The code, the description and price offered from the previous invoice, kept or typed.
Steps CodeDescriptionPrice(const std::string& price) {
    // The offers stay "Gadget" and "4.00" although a new code was just typed, because this command
    // looks nothing up. Rows that stop before the price must write out their own prompts.
    return {Ask("CODE  NUMBER", "G2", Type("FREE1")), Ask("DESCRIPTION", "Gadget", Keep()),
            Ask("UNIT PRICE", "4.00", Type(price))};
}

// The size limit counts the "$ " of the grand total. 9999 at 999999 gives "$ 9998990001.00",
// exactly 15 characters, and is recorded; the same line again would give "$ 19997980002.00", 16
// characters, and is refused. Likewise 9999999999.00 would fit untaxed, but 7 % tax lifts the
// grand total to 10699999998.93. A price is questioned when it reads as zero, so "12.50 " with its
// trailing blank is, and "-5" is not.
const LineCase LineCases[] = {
    {"CodeNotInTheCatalogueIsAccepted",
     {Ask("CODE  NUMBER", "G2", Type("FREE1")),
      Ask("DESCRIPTION", "Gadget", Type("Hand-made thing")),
      Ask("UNIT PRICE", "4.00", Type("2.50")), Ask("QUANITY", "3", Type("4")), TaxableYes,
      AnotherProduct(No), Repaint()},
     {WithItems, LineOf("FREE1", "Hand-made thing", "2.50", "4"),
      "totals sub=\"10.00\" tax=\"0.70\" grand=\"$ 10.70\"",
      "item 4|FREE1|Hand-made thing|2.50|0.70|10.00|END"}},

    {"CatalogueCodeIsNotLookedUp",
     {Ask("CODE  NUMBER", "G2", Type("W1")), Ask("DESCRIPTION", "Gadget", Keep()),
      Ask("UNIT PRICE", "4.00", Keep()), Ask("QUANITY", "3", Type("1")), TaxableNo,
      AnotherProduct(No), Repaint()},
     {WithItems, LineOf("W1", "Gadget", "4.00", "1"),
      "totals sub=\"4.00\" tax=\"0.00\" grand=\"$ 4.00\"", "item 1|W1|Gadget|4.00|0.00|4.00|END"}},

    {"EmptyCode",
     {Ask("CODE  NUMBER", "G2", Type("")), Error("No Product Code"), Repaint()},
     {HeaderOnly, LineOf("", "Gadget", "4.00", "3"), ZeroTotals}},

    {"CancelAtCode",
     {Ask("CODE  NUMBER", "G2", Cancel()), Repaint()},
     {HeaderOnly, LineOf("G2", "Gadget", "4.00", "3"), ZeroTotals}},

    {"CancelAtDescription",
     {Ask("CODE  NUMBER", "G2", Type("FREE1")), Ask("DESCRIPTION", "Gadget", TypeThenCancel("X")),
      Repaint()},
     {HeaderOnly, LineOf("FREE1", "Gadget", "4.00", "3"), ZeroTotals}},

    {"EmptyDescription",
     {Ask("CODE  NUMBER", "G2", Type("FREE1")), Ask("DESCRIPTION", "Gadget", Type("")),
      Error("No Description"), Repaint()},
     {HeaderOnly, LineOf("FREE1", "", "4.00", "3"), ZeroTotals}},

    {"CancelAtPrice",
     {Ask("CODE  NUMBER", "G2", Type("FREE1")), Ask("DESCRIPTION", "Gadget", Keep()),
      Ask("UNIT PRICE", "4.00", TypeThenCancel("1")), Repaint()},
     {HeaderOnly, LineOf("FREE1", "Gadget", "4.00", "3"), ZeroTotals}},

    {"EmptyPrice",
     Join({CodeDescriptionPrice(""), {Error("No Product Price"), Repaint()}}),
     {HeaderOnly, LineOf("FREE1", "Gadget", "", "3"), ZeroTotals}},

    {"PriceOfLettersIsZeroAnsweredNo",
     Join({CodeDescriptionPrice("abc"),
           {ErrorQuestion("Product Price = 0\r\r    Continue?", No), Repaint()}}),
     {HeaderOnly, LineOf("FREE1", "Gadget", "abc", "3"), ZeroTotals}},

    {"PriceWithTrailingBlankIsZeroAnsweredYes",
     Join({CodeDescriptionPrice("12.50 "),
           {ErrorQuestion("Product Price = 0\r\r    Continue?", Yes),
            Ask("QUANITY", "3", Type("2")), TaxableNo, AnotherProduct(No), Repaint()}}),
     {WithItems, LineOf("FREE1", "Gadget", "12.50 ", "2"), ZeroTotals,
      "item 2|FREE1|Gadget|12.50 |0.00|0.00|END"}},

    {"NegativePriceIsNotQuestioned",
     Join({CodeDescriptionPrice("-5"),
           {Ask("QUANITY", "3", Type("1")), TaxableYes, AnotherProduct(No), Repaint()}}),
     {WithItems, LineOf("FREE1", "Gadget", "-5", "1"),
      "totals sub=\"-5.00\" tax=\"-0.35\" grand=\"$ -5.35\"",
      "item 1|FREE1|Gadget|-5|-0.35|-5.00|END"}},

    {"CancelAtQuantityLeavesNoItemsShown",
     Join({CodeDescriptionPrice("2.50"), {Ask("QUANITY", "3", TypeThenCancel("9")), Repaint()}}),
     {HeaderOnly, LineOf("FREE1", "Gadget", "2.50", "3"), ZeroTotals}},

    {"EmptyQuantity",
     Join({CodeDescriptionPrice("2.50"),
           {Ask("QUANITY", "3", Type("")), Error("No Product Quanity"), Repaint()}}),
     {HeaderOnly, LineOf("FREE1", "Gadget", "2.50", ""), ZeroTotals}},

    {"ZeroQuantityAnsweredNo",
     Join({CodeDescriptionPrice("2.50"),
           {Ask("QUANITY", "3", Type("$0")),
            ErrorQuestion("Product Quanity = 0\r\r    Continue?", No), Repaint()}}),
     {HeaderOnly, LineOf("FREE1", "Gadget", "2.50", "$0"), ZeroTotals}},

    {"ZeroQuantityAnsweredYes",
     Join({CodeDescriptionPrice("2.50"),
           {Ask("QUANITY", "3", Type("0")),
            ErrorQuestion("Product Quanity = 0\r\r    Continue?", Yes), TaxableYes,
            AnotherProduct(No), Repaint()}}),
     {WithItems, LineOf("FREE1", "Gadget", "2.50", "0"), ZeroTotals,
      "item 0|FREE1|Gadget|2.50|0.00|0.00|END"}},

    {"TwoLinesOfferingThePreviousLinesTexts",
     {Ask("CODE  NUMBER", "G2", Type("FREE1")), Ask("DESCRIPTION", "Gadget", Type("Thing")),
      Ask("UNIT PRICE", "4.00", Type("2.50")), Ask("QUANITY", "3", Type("4")), TaxableYes,
      AnotherProduct(Yes), Ask("CODE  NUMBER", "FREE1", Type("FREE2")),
      Ask("DESCRIPTION", "Thing", Keep()), Ask("UNIT PRICE", "2.50", Keep()),
      Ask("QUANITY", "4", Keep()), TaxableNo, AnotherProduct(No), Repaint()},
     {WithItems, LineOf("FREE2", "Thing", "2.50", "4"),
      "totals sub=\"20.00\" tax=\"0.70\" grand=\"$ 20.70\"", "item 4|FREE1|Thing|2.50|0.70|10.00|",
      "item 4|FREE2|Thing|2.50|0.00|10.00|END"}},

    // The invoice database keeps each amount in a column of 15 characters.
    {"LineTotalTooLargeForTheDatabaseIsRefused",
     Join({CodeDescriptionPrice("9999999999"),
           {Ask("QUANITY", "3", Type("2147483647")), TaxableNo, Error("Amount too large"),
            Repaint()}}),
     {HeaderOnly, LineOf("FREE1", "Gadget", "9999999999", "2147483647"), ZeroTotals}},

    {"GrandTotalTooLargeRefusesTheLineAndKeepsTheLinesBefore",
     Join({CodeDescriptionPrice("999999"),
           {Ask("QUANITY", "3", Type("9999")), TaxableNo, AnotherProduct(Yes),
            Ask("CODE  NUMBER", "FREE1", Keep()), Ask("DESCRIPTION", "Gadget", Keep()),
            Ask("UNIT PRICE", "999999", Keep()), Ask("QUANITY", "9999", Keep()), TaxableNo,
            Error("Amount too large"), Repaint()}}),
     {WithItems, LineOf("FREE1", "Gadget", "999999", "9999"),
      "totals sub=\"9998990001.00\" tax=\"0.00\" grand=\"$ 9998990001.00\"",
      "item 9999|FREE1|Gadget|999999|0.00|9998990001.00|"}},

    {"TaxedLineWhoseGrandTotalWouldNotFitIsRefused",
     Join({CodeDescriptionPrice("9999999999"),
           {Ask("QUANITY", "3", Type("1")), TaxableYes, Error("Amount too large"), Repaint()}}),
     {HeaderOnly, LineOf("FREE1", "Gadget", "9999999999", "1"), ZeroTotals}},

    {"LineRecordedThenCancelAtTheNextCodeHasNoEndMark",
     Join({CodeDescriptionPrice("2.50"),
           {Ask("QUANITY", "3", Keep()), TaxableNo, AnotherProduct(Yes),
            Ask("CODE  NUMBER", "FREE1", Cancel()), Repaint()}}),
     {WithItems, LineOf("FREE1", "Gadget", "2.50", "3"),
      "totals sub=\"7.50\" tax=\"0.00\" grand=\"$ 7.50\"", "item 3|FREE1|Gadget|2.50|0.00|7.50|"}},
};

// gtest builds a new fixture for each row, so every session starts from the same previous texts:
// G2, Gadget, 4.00 and 3.
class ManualInvoiceLines : public EntryShop, public ::testing::WithParamInterface<LineCase> {};

TEST_P(ManualInvoiceLines, EndAsScripted) {
    const LineCase& row = GetParam();
    // The answers must be in place before the command runs. The empty last argument is the caption
    // expected with the account prompt, which differs between the two entry commands.
    std::vector<std::string> expected = Script(host, Join({AcmeHeader(), row.Lines}), "");
    RunManualInvoice(host, invoice);
    // A prompt that is missing, extra, out of order or opened with another text fails here, even
    // if the invoice ends up right.
    EXPECT_EQ(Transcript(host), expected);
    // The header and customer lines are the same for every row, so they are slotted in between the
    // row's flags and the rest.
    EXPECT_EQ(Summary(invoice),
              Concat({row.After[0], AcmeHeaderLine, AcmeCustomer},
                     std::vector<std::string>(row.After.begin() + 1, row.After.end())));
}

INSTANTIATE_TEST_SUITE_P(ByHand, ManualInvoiceLines, ::testing::ValuesIn(LineCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A catalogue invoice, a new tax rate, an invoice date, then a manual invoice on the next
// day: each prompt offers what the one before left, the tax text comes back at the account
// prompt, and the new rate applies to the new line.
TEST_F(EntryShop, TextsAreKeptFromOneInvoiceToTheNext) {
    // One step a line, as the user meets them.
    // clang-format off
    std::vector<std::string> expected = Script(
        host,
        {
            Repaint(),
            Ask("Account Number", "B200", Type("A100")),
            Ask("ORDER  DATE", "12/31/05", Keep()),
            Ask("PURCHASE ORDER", "PO-7", Type("PO-8")),
            Ask("CODE  NUMBER", "G2", Type("W1")),
            Ask("QUANITY", "3", Type("2")),
            AnotherProduct(No),
            Repaint(),

            Ask("TAXES", "", Type("0.0825")),  // no rate stored yet

            Ask("INVOICE  DATE", "12/31/05", Type("New Year's Eve")),
            Repaint(),

            Repaint(),
            Ask("Account Number", "A100", Type("B200")),
            Ask("ORDER  DATE", "01/01/06", Keep()),
            Ask("PURCHASE ORDER", "PO-8", Keep()),
            Ask("CODE  NUMBER", "W1", Type("X9")),
            Ask("DESCRIPTION", "Widget", Keep()),
            Ask("UNIT PRICE", "1.25", Type("15.00")),
            Ask("QUANITY", "2", Type("1")),
            TaxableYes,
            AnotherProduct(No),
            Repaint(),
        });
    // clang-format on

    RunAutoInvoice(host, invoice);
    // The new rate applies from here on; the catalogue invoice's recorded totals are not
    // recalculated.
    RunEnterTax(host, invoice);
    RunInvoiceDate(host, invoice);
    // Checked now because the next invoice sets its own invoice date.
    EXPECT_EQ(invoice.InvoiceDateText, "New Year's Eve");
    // The day may change only after the first three commands, whose prompts expect 12/31/05.
    host.SetToday(2006, 1, 1);
    // Offers "Widget" and "1.25", which nobody typed: the catalogue lookup of W1 left them behind.
    // The order date offered is the new day's, not the previous invoice's.
    RunManualInvoice(host, invoice);

    EXPECT_EQ(Transcript(host), expected);
    // The catalogue line is gone, as a new invoice starts with no items. The tax is 15.00 × 0.0825
    // = 1.2375, rounded to 1.24; the old rate would have given 1.05.
    EXPECT_EQ(Summary(invoice),
              (std::vector<std::string>{
                  WithItems,
                  "header account=\"B200\" order=\"01/01/06\" invoice=\"01/01/06\" po=\"PO-8\"",
                  PreviousCustomer, LineOf("X9", "Widget", "15.00", "1"),
                  "totals sub=\"15.00\" tax=\"1.24\" grand=\"$ 16.24\"",
                  "item 1|X9|Widget|15.00|1.24|15.00|END"}));
    // The rate is stored as typed plus a line end, and the manual invoice leaves the file alone.
    EXPECT_EQ(TempShop::ReadFile("win_f5.pas"), "0.0825\r\n");
}

}  // namespace
}  // namespace tw::test
