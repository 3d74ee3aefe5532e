// "&Start Auto Invoice" after its header: lines from the catalogue, every way the line loop
// ends, the totals and items it leaves. The tax rate is 0.07 throughout.
#include <gtest/gtest.h>

#include "support/EntrySession.h"

namespace tw::test {
namespace {

struct LineCase {
    const char* Name;
    Steps Lines;                     // after the accepted header of AcmeHeader()
    std::vector<std::string> After;  // from the line texts on
};
void PrintTo(const LineCase& row, std::ostream* out) {
    *out << row.Name;
}

const std::string HeaderOnly = "flags header=1 items=0 logo=1";
const std::string WithItems = "flags header=1 items=1 logo=1";
const std::string ZeroPrice = "Product Price = 0\r\r    Continue?";

const LineCase LineCases[] = {
    {"CancelAtFirstCode",
     {Ask("CODE  NUMBER", "G2", TypeThenCancel("W1")), Repaint()},
     {HeaderOnly, PreviousLine, ZeroTotals}},

    {"EmptyCode",
     {Ask("CODE  NUMBER", "G2", Type("")), Error("No Product Code"), Repaint()},
     {HeaderOnly, "line code=\"\" description=\"Gadget\" price=\"4.00\" quantity=\"3\"",
      ZeroTotals}},

    {"CodeOfBlanksIsLookedUpNotEmpty",
     {Ask("CODE  NUMBER", "G2", Type("  ")), Notice("Product Code Error", "Unable to find code"),
      Repaint()},
     {HeaderOnly, "line code=\"  \" description=\"Gadget\" price=\"4.00\" quantity=\"3\"",
      ZeroTotals}},

    {"UnknownCode",
     {Ask("CODE  NUMBER", "G2", Type("NOPE")), Notice("Product Code Error", "Unable to find code"),
      Repaint()},
     {HeaderOnly, "line code=\"NOPE\" description=\"Gadget\" price=\"4.00\" quantity=\"3\"",
      ZeroTotals}},

    {"CancelAtQuantityLeavesTheFoundCodeWithoutItsLine",
     {Ask("CODE  NUMBER", "G2", Type("W1")), Ask("QUANITY", "3", TypeThenCancel("2")), Repaint()},
     {WithItems, "line code=\"W1\" description=\"Gadget\" price=\"4.00\" quantity=\"3\"",
      ZeroTotals}},

    {"EmptyQuantity",
     {Ask("CODE  NUMBER", "G2", Type("W1")), Ask("QUANITY", "3", Type("")),
      Error("No Product Quanity"), Repaint()},
     {WithItems, "line code=\"W1\" description=\"Gadget\" price=\"4.00\" quantity=\"\"",
      ZeroTotals}},

    {"QuantityOfLettersIsZeroAnsweredNo",
     {Ask("CODE  NUMBER", "G2", Type("W1")), Ask("QUANITY", "3", Type("abc")),
      ErrorQuestion("Product Quanity = 0\r\r    Continue?", No), Repaint()},
     {WithItems, "line code=\"W1\" description=\"Gadget\" price=\"4.00\" quantity=\"abc\"",
      ZeroTotals}},

    {"QuantityTypedAsAPriceIsZeroAnsweredYesRecordsAZeroLine",
     {Ask("CODE  NUMBER", "G2", Type("W1")), Ask("QUANITY", "3", Type("$10")),
      ErrorQuestion("Product Quanity = 0\r\r    Continue?", Yes), AnotherProduct(No), Repaint()},
     {WithItems, "line code=\"W1\" description=\"Widget\" price=\"1.25\" quantity=\"$10\"",
      ZeroTotals, "item $10|W1|Widget|1.25|0.00|0.00|END"}},

    {"ZeroQuantityAnsweredYesRecordsAZeroLine",
     {Ask("CODE  NUMBER", "G2", Type("W1")), Ask("QUANITY", "3", Type("0")),
      ErrorQuestion("Product Quanity = 0\r\r    Continue?", Yes), AnotherProduct(No), Repaint()},
     {WithItems, "line code=\"W1\" description=\"Widget\" price=\"1.25\" quantity=\"0\"",
      ZeroTotals, "item 0|W1|Widget|1.25|0.00|0.00|END"}},

    {"TwoLinesOfferingThePreviousCodeAndQuantity",
     {Ask("CODE  NUMBER", "G2", Type("W1")), Ask("QUANITY", "3", Type("2")), AnotherProduct(Yes),
      Ask("CODE  NUMBER", "W1", Type("G2")), Ask("QUANITY", "2", Type("1")), AnotherProduct(No),
      Repaint()},
     {WithItems, "line code=\"G2\" description=\"Gadget\" price=\"4.00\" quantity=\"1\"",
      "totals sub=\"6.50\" tax=\"0.18\" grand=\"$ 6.68\"", "item 2|W1|Widget|1.25|0.18|2.50|",
      "item 1|G2|Gadget|4.00|0.00|4.00|END"}},

    {"LineRecordedThenCancelAtTheNextCodeHasNoEndMark",
     {Ask("CODE  NUMBER", "G2", Type("W1")), Ask("QUANITY", "3", Keep()), AnotherProduct(Yes),
      Ask("CODE  NUMBER", "W1", Cancel()), Repaint()},
     {WithItems, "line code=\"W1\" description=\"Widget\" price=\"1.25\" quantity=\"3\"",
      "totals sub=\"3.75\" tax=\"0.26\" grand=\"$ 4.01\"", "item 3|W1|Widget|1.25|0.26|3.75|"}},

    // A stored price that reads as 0 is questioned as a typed one is.
    {"PriceWithTrailingBlankIsQuestionedAndChargesNothing",
     {Ask("CODE  NUMBER", "G2", Type("SP")), ErrorQuestion(ZeroPrice, Yes),
      Ask("QUANITY", "3", Type("2")), AnotherProduct(No), Repaint()},
     {WithItems, "line code=\"SP\" description=\"Spaced price\" price=\"12.50 \" quantity=\"2\"",
      ZeroTotals, "item 2|SP|Spaced price|12.50 |0.00|0.00|END"}},

    {"PriceThatReadsAsZeroAnsweredNoEndsBeforeTheLineBegins",
     {Ask("CODE  NUMBER", "G2", Type("SP")), ErrorQuestion(ZeroPrice, No), Repaint()},
     {HeaderOnly, "line code=\"SP\" description=\"Gadget\" price=\"4.00\" quantity=\"3\"",
      ZeroTotals}},

    {"TaxWordInLowerCaseIsUntaxed",
     {Ask("CODE  NUMBER", "G2", Type("LOW")), Ask("QUANITY", "3", Type("1")), AnotherProduct(No),
      Repaint()},
     {WithItems,
      "line code=\"LOW\" description=\"Lower-case tax word\" price=\"2.00\" quantity=\"1\"",
      "totals sub=\"2.00\" tax=\"0.00\" grand=\"$ 2.00\"",
      "item 1|LOW|Lower-case tax word|2.00|0.00|2.00|END"}},

    // The record's price line "3.00000000E1" is cut to "3.00000000": the page shows 3 and 3
    // is charged, never the 30 that the whole line would read as.
    {"LongProductTextsAreCutAndThePriceReadFromTheCutText",
     {Ask("CODE  NUMBER", "G2", Type("LONG")), Ask("QUANITY", "3", Type("1")), AnotherProduct(No),
      Repaint()},
     {WithItems,
      "line code=\"LONG\" description=\"" + LongDescription().substr(0, 50) +
          "\" price=\"3.00000000\" quantity=\"1\"",
      "totals sub=\"3.00\" tax=\"0.21\" grand=\"$ 3.21\"",
      "item 1|LONG|" + LongDescription().substr(0, 50) + "|3.00000000|0.21|3.00|END"}},
};

class AutoInvoiceLines : public EntryShop, public ::testing::WithParamInterface<LineCase> {};

TEST_P(AutoInvoiceLines, EndAsScripted) {
    const LineCase& row = GetParam();
    std::vector<std::string> expected = Script(host, Join({AcmeHeader(), row.Lines}));
    RunAutoInvoice(host, invoice);
    EXPECT_EQ(Transcript(host), expected);
    EXPECT_EQ(Summary(invoice),
              Concat({row.After[0], AcmeHeaderLine, AcmeCustomer},
                     std::vector<std::string>(row.After.begin() + 1, row.After.end())));
}

INSTANTIATE_TEST_SUITE_P(Catalogue, AutoInvoiceLines, ::testing::ValuesIn(LineCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// What a repaint would see at each prompt and box of a two-line session: no logo while the
// command runs; items from the moment the code is found, before its quantity is known.
TEST_F(EntryShop, AutoInvoiceShowsItemsFromTheFoundCodeOnAndTheLogoOnlyAtTheEnd) {
    std::vector<std::string> seen;
    host.OnEachModal([&] {
        seen.push_back(std::string(invoice.LogoVisible ? "logo " : "") +
                       (invoice.ItemsPresent ? "items " : "") +
                       std::to_string(invoice.Items.Size()));
    });
    Script(host, Join({AcmeHeader(),
                       {Ask("CODE  NUMBER", "G2", Type("W1")), Ask("QUANITY", "3", Keep()),
                        AnotherProduct(Yes), Ask("CODE  NUMBER", "W1", Keep()),
                        Ask("QUANITY", "3", Keep()), AnotherProduct(No)}}));
    RunAutoInvoice(host, invoice);
    // Five looks belong to the header's prompts; then, per line: the code prompt, the
    // quantity prompt, "Do another Product?" (answered, the line not yet recorded).
    ASSERT_GE(seen.size(), 5u);
    std::vector<std::string> lines(seen.begin() + 5, seen.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"0", "0", "items 0", "items 0", "items 1", "items 1",
                                               "items 1"}));
    EXPECT_TRUE(invoice.LogoVisible);
    EXPECT_EQ(host.Invalidations(), 2);
}

// The invoice database keeps each amount in a column of 15 characters: a line that would not
// fit is refused before it is recorded, and the lines before it stay.
TEST_F(EntryShop, AutoInvoiceRefusesALineWhoseAmountsWouldNotFitTheDatabase) {
    TempShop::WriteFile("win_f3.pas", TempShop::ReadFile("win_f3.pas") +
                                          "BIG\r\nBig thing\r\n9999999999\r\nNO\r\n");
    std::vector<std::string> expected = Script(
        host,
        Join({AcmeHeader(),
              {Ask("CODE  NUMBER", "G2", Type("W1")), Ask("QUANITY", "3", Keep()),
               AnotherProduct(Yes), Ask("CODE  NUMBER", "W1", Type("BIG")),
               Ask("QUANITY", "3", Type("2147483647")), Error("Amount too large"), Repaint()}}));
    RunAutoInvoice(host, invoice);
    EXPECT_EQ(Transcript(host), expected);
    const std::vector<std::string> summary = Summary(invoice);
    EXPECT_EQ(std::vector<std::string>(summary.begin() + 4, summary.end()),
              (std::vector<std::string>{"totals sub=\"3.75\" tax=\"0.26\" grand=\"$ 4.01\"",
                                        "item 3|W1|Widget|1.25|0.26|3.75|"}));
}

}  // namespace
}  // namespace tw::test
