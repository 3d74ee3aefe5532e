// The invoice in memory: the reset of a new invoice, the arithmetic of its lines and
// totals, and the items it keeps.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "model/CurrentInvoice.h"
#include "support/AmountPrinting.h"

namespace tw {
namespace {

// The amounts are texts so that the tests go through the same parsing as typed input.
struct Line {
    const char* QuantityText;
    const char* PriceText;
    bool Taxable;
};

// Records one line the way both entry commands do: the texts as typed, their values,
// the amounts, then the item.
void RecordLine(CurrentInvoice& invoice, const Line& line, const std::string& endMark = "") {
    // Each text is set before it is parsed, and Quantity, Price and ItemTaxable are in place
    // before ApplyLineAmounts works from them. CodeText and DescriptionText are not touched, so a
    // test that needs them sets them before the call.
    invoice.QuantityText = line.QuantityText;
    invoice.Quantity = ParseQuantity(invoice.QuantityText);
    invoice.PriceText = line.PriceText;
    invoice.Price = ParseAmount(invoice.PriceText);
    invoice.ItemTaxable = line.Taxable;
    ApplyLineAmounts(invoice);
    // Comes last because the kept item carries the line's own tax and total: appended before
    // ApplyLineAmounts, it would carry those of the line before.
    AppendCurrentLine(invoice, endMark);
}

// The rate is a fraction, so "0.07" means seven percent. It may be set before the reset because
// ResetForNewInvoice leaves TaxRate alone. The reset also leaves the old items, hence the separate
// StartNewItemList.
CurrentInvoice NewInvoice(const char* taxRate) {
    CurrentInvoice invoice;
    invoice.TaxRate = ParseAmount(taxRate);
    ResetForNewInvoice(invoice);
    StartNewItemList(invoice);
    return invoice;
}

std::int64_t Cents(const std::string& amountText) {
    // In the grand total text the minus sign comes after "$ ", so "$ -10.87" is cut to "-10.87"
    // and gives -1087. For a text shorter than two characters substr returns what there is.
    const std::string digits = amountText.substr(0, 2) == "$ " ? amountText.substr(2) : amountText;
    return static_cast<std::int64_t>(ParseAmount(digits).InUnits() / Amount::UnitsPerCent);
}

// 1.10 at 0.07 is 0.077, which rounds to 0.08 on each line, so the tax is 0.16. Taxing the sum
// instead would give 2.20 x 0.07 = 0.154, or 0.15, a cent less than the item taxes add up to.
TEST(ApplyLineAmounts, TwoTaxedLinesAddUpToTheCent) {
    CurrentInvoice invoice = NewInvoice("0.07");
    RecordLine(invoice, {"1", "1.10", true});
    EXPECT_EQ(ItemTaxText(invoice.Amounts), "0.08");
    // The text could read 0.08 for a stored 0.077 as well. Comparing the Amount shows that the
    // value itself is rounded.
    EXPECT_EQ(invoice.Amounts.ItemTax, ParseAmount("0.08"));
    RecordLine(invoice, {"1", "1.10", true});

    EXPECT_EQ(ItemTaxText(invoice.Amounts), "0.08");
    EXPECT_EQ(LineTotalText(invoice), "1.10");
    EXPECT_EQ(SubtotalText(invoice.Amounts), "2.20");
    EXPECT_EQ(TaxTotalText(invoice.Amounts), "0.16");
    EXPECT_EQ(invoice.Amounts.TaxTotal, ParseAmount("0.16"));
    EXPECT_EQ(GrandTotalText(invoice.Amounts), "$ 2.36");
    EXPECT_EQ(invoice.Amounts.TaxableSubtotal, ParseAmount("2.20"));
}

TEST(ApplyLineAmounts, LineTotalsEnterTheSumsRoundedToCents) {
    CurrentInvoice invoice = NewInvoice("0");
    RecordLine(invoice, {"3", "1.333", false});
    EXPECT_EQ(LineTotalText(invoice), "4.00");
    EXPECT_EQ(invoice.Amounts.LineTotal, ParseAmount("4.0"));
    EXPECT_EQ(invoice.Amounts.Subtotal, ParseAmount("4.0"));

    // Three half cents each round up, so the sum is three cents, not one and a half.
    CurrentInvoice halves = NewInvoice("0");
    // Summed unrounded, 3 x 0.005 = 0.015 would come out as 0.02, so the expected 0.03 tells the
    // two orders of rounding apart.
    for (int i = 0; i < 3; ++i) RecordLine(halves, {"1", "0.005", false});
    EXPECT_EQ(LineTotalText(halves), "0.01");
    EXPECT_EQ(SubtotalText(halves.Amounts), "0.03");
    EXPECT_EQ(GrandTotalText(halves.Amounts), "$ 0.03");
}

// LineTotals needs one entry for each of Lines, in the same order, because the whole vectors are
// compared.
struct ExactCase {
    const char* Rate;
    std::vector<Line> Lines;
    std::vector<std::string> LineTotals;
    const char* Subtotal;
    const char* Tax;
    const char* GrandTotal;
};

// Exact halves of a cent, which no binary fraction holds, go away from zero.
TEST(ApplyLineAmounts, AnExactHalfCentRoundsAwayFromZero) {
    // Worked through: 20.00 x 0.08875 = 1.775 gives 1.78; 10.25 x 0.06 = 0.615 gives 0.62, and its
    // negative -0.62. The lines at 0.015 come to 0.015, 0.045 and 0.105, so 0.02 + 0.05 + 0.11 =
    // 0.18. The double nearest to 2.675 lies just below it, so arithmetic in doubles could give
    // 2.67.
    const ExactCase cases[] = {
        {"0.08875", {{"1", "20.00", true}}, {"20.00"}, "20.00", "1.78", "$ 21.78"},
        {"0.06", {{"1", "10.25", true}}, {"10.25"}, "10.25", "0.62", "$ 10.87"},
        {"0.06", {{"-1", "10.25", true}}, {"-10.25"}, "-10.25", "-0.62", "$ -10.87"},
        {"0",
         {{"1", "0.015", false}, {"3", "0.015", false}, {"7", "0.015", false}},
         {"0.02", "0.05", "0.11"},
         "0.18",
         "0.00",
         "$ 0.18"},
        {"0", {{"1", "2.675", false}}, {"2.68"}, "2.68", "0.00", "$ 2.68"},
    };
    for (const ExactCase& c : cases) {
        CurrentInvoice invoice = NewInvoice(c.Rate);
        for (const Line& line : c.Lines) RecordLine(invoice, line);
        std::vector<std::string> lineTotals;
        // Read from the kept items because invoice.Amounts holds just the latest line's total,
        // which would miss the first two lines of the 0.015 case.
        for (const LineItem& item : invoice.Items) lineTotals.push_back(item.Total);
        SCOPED_TRACE(std::string("rate ") + c.Rate + ", price " + c.Lines[0].PriceText);
        EXPECT_EQ(lineTotals, c.LineTotals);
        EXPECT_EQ(SubtotalText(invoice.Amounts), c.Subtotal);
        EXPECT_EQ(TaxTotalText(invoice.Amounts), c.Tax);
        EXPECT_EQ(GrandTotalText(invoice.Amounts), c.GrandTotal);
    }
}

TEST(ApplyLineAmounts, AnUntaxedLineAddsNoTax) {
    CurrentInvoice invoice = NewInvoice("0.0825");
    RecordLine(invoice, {"2", "5.00", false});
    EXPECT_EQ(invoice.Amounts.ItemTax, Amount());
    EXPECT_EQ(ItemTaxText(invoice.Amounts), "0.00");
    EXPECT_EQ(TaxTotalText(invoice.Amounts), "0.00");
    EXPECT_EQ(invoice.Amounts.TaxableSubtotal, Amount());
    EXPECT_EQ(GrandTotalText(invoice.Amounts), "$ 10.00");

    // 20.00 x 0.0825 is exactly 1.65. The untaxed line after it sets the item tax back to 0.00,
    // while the tax total and the taxable subtotal keep their values.
    RecordLine(invoice, {"1", "20.00", true});
    EXPECT_EQ(ItemTaxText(invoice.Amounts), "1.65");
    RecordLine(invoice, {"1", "3.00", false});
    EXPECT_EQ(ItemTaxText(invoice.Amounts), "0.00");
    EXPECT_EQ(TaxTotalText(invoice.Amounts), "1.65");  // left as the taxed line made it
    EXPECT_EQ(invoice.Amounts.TaxableSubtotal, ParseAmount("20.0"));
    EXPECT_EQ(SubtotalText(invoice.Amounts), "33.00");
    EXPECT_EQ(GrandTotalText(invoice.Amounts), "$ 34.65");
}

TEST(ApplyLineAmounts, ZeroAndNegativeLines) {
    CurrentInvoice invoice = NewInvoice("0.07");
    RecordLine(invoice, {"2", "4.00", true});
    RecordLine(invoice, {"0", "9.99", true});
    EXPECT_EQ(LineTotalText(invoice), "0.00");
    EXPECT_EQ(ItemTaxText(invoice.Amounts), "0.00");
    EXPECT_EQ(SubtotalText(invoice.Amounts), "8.00");
    EXPECT_EQ(TaxTotalText(invoice.Amounts), "0.56");
    EXPECT_EQ(GrandTotalText(invoice.Amounts), "$ 8.56");

    // A negative line takes back from the sums: -3.00 with tax -0.21 brings the subtotal from 8.00
    // to 5.00 and the tax from 0.56 to 0.35.
    RecordLine(invoice, {"-2", "1.50", true});
    EXPECT_EQ(LineTotalText(invoice), "-3.00");
    EXPECT_EQ(ItemTaxText(invoice.Amounts), "-0.21");
    EXPECT_EQ(SubtotalText(invoice.Amounts), "5.00");
    EXPECT_EQ(TaxTotalText(invoice.Amounts), "0.35");
    EXPECT_EQ(GrandTotalText(invoice.Amounts), "$ 5.35");

    // Here the minus sign comes from the price. The untaxed line leaves the tax of 0.35, so the
    // grand total is -15.00 + 0.35 = -14.65; nothing is held at zero.
    RecordLine(invoice, {"1", "-20", false});
    EXPECT_EQ(SubtotalText(invoice.Amounts), "-15.00");
    EXPECT_EQ(GrandTotalText(invoice.Amounts), "$ -14.65");
}

TEST(ApplyLineAmounts, EveryInvoiceAddsUp) {
    // Prices with awkward cents and a rate that rarely gives whole cents: the rows add up to
    // the sub total, the item taxes to the tax, and sub total plus tax is the grand total.
    const std::vector<std::vector<Line>> invoices = {
        {{"1", "1.10", true}, {"1", "1.10", true}, {"1", "1.10", true}},
        {{"3", "1.333", true}, {"7", "0.99", true}, {"1", "19.95", false}, {"2", "2.675", true}},
        {{"12", "0.125", true}, {"5", "3.3333", true}, {"40000", "0.015", true}},
        {{"1", "1234567.89", true}, {"-1", "0.07", true}, {"10", "0.33", false}},
    };
    for (const char* rate : {"0.07", "0.0825", "0.0625"}) {
        for (const auto& lines : invoices) {
            CurrentInvoice invoice = NewInvoice(rate);
            std::int64_t rowCents = 0;
            std::int64_t taxCents = 0;
            // Both texts describe the latest line, so they are added up right after each
            // RecordLine. The second invoice at 0.07 has rows of 4.00, 6.93, 19.95 and 5.35, that
            // is 3623 cents, and taxes of 0.28, 0.49, 0.00 and 0.37, that is 114, so its grand
            // total must be 3737 cents.
            for (const auto& line : lines) {
                RecordLine(invoice, line);
                rowCents += Cents(LineTotalText(invoice));
                taxCents += Cents(ItemTaxText(invoice.Amounts));
            }
            SCOPED_TRACE(std::string("rate ") + rate + ", first price " + lines[0].PriceText);
            EXPECT_EQ(Cents(SubtotalText(invoice.Amounts)), rowCents);
            EXPECT_EQ(Cents(TaxTotalText(invoice.Amounts)), taxCents);
            EXPECT_EQ(Cents(GrandTotalText(invoice.Amounts)), rowCents + taxCents);
        }
    }
}

TEST(ResetForNewInvoice, ClearsTheTotalsAndKeepsTheTypedTexts) {
    CurrentInvoice invoice = NewInvoice("0.07");
    invoice.AccountText = "A100";
    invoice.Customer = {"A100", "Shop", "PO Box 1", "Main St", "Town"};
    invoice.PurchaseOrderText = "PO-7";
    invoice.CodeText = "C1";
    invoice.DescriptionText = "Widget";
    invoice.HeaderPresent = true;
    invoice.ItemsPresent = true;
    invoice.LogoVisible = true;
    // Gives the reset something to clear: a subtotal of 6.00, a tax of 0.42 and a grand total of
    // 6.42.
    RecordLine(invoice, {"2", "3.00", true}, "END");

    ResetForNewInvoice(invoice);

    EXPECT_FALSE(invoice.HeaderPresent);
    EXPECT_FALSE(invoice.ItemsPresent);
    EXPECT_FALSE(invoice.LogoVisible);
    for (const Amount amount :
         {invoice.Amounts.TaxableSubtotal, invoice.Price, invoice.Amounts.LineTotal,
          invoice.Amounts.ItemTax, invoice.Amounts.TaxTotal, invoice.Amounts.Subtotal,
          invoice.Amounts.GrandTotal}) {
        EXPECT_EQ(amount, Amount());
    }
    // The value goes to zero while QuantityText keeps "2", so after a reset the numbers no longer
    // match their texts until those are parsed again.
    EXPECT_EQ(invoice.Quantity, 0);
    EXPECT_EQ(ItemTaxText(invoice.Amounts), "0.00");
    EXPECT_EQ(TaxTotalText(invoice.Amounts), "0.00");
    EXPECT_EQ(SubtotalText(invoice.Amounts), "0.00");
    EXPECT_EQ(GrandTotalText(invoice.Amounts), "$ 0.00");

    // What the prompts offer again, and the old list until a new header is accepted.
    EXPECT_EQ(invoice.AccountText, "A100");
    EXPECT_EQ(invoice.Customer.CompanyName, "Shop");
    EXPECT_EQ(invoice.PurchaseOrderText, "PO-7");
    EXPECT_EQ(invoice.CodeText, "C1");
    EXPECT_EQ(invoice.DescriptionText, "Widget");
    EXPECT_EQ(invoice.PriceText, "3.00");
    EXPECT_EQ(invoice.QuantityText, "2");
    EXPECT_EQ(invoice.EndMarkText, "END");
    EXPECT_TRUE(invoice.ItemTaxable);
    EXPECT_EQ(invoice.TaxRate, ParseAmount("0.07"));
    // Emptying the list is left to StartNewItemList, so between the two calls the invoice has zero
    // totals and still holds its old items.
    EXPECT_EQ(invoice.Items.Size(), 1u);
}

TEST(ResetForNewInvoice, TheNextInvoiceStartsFromZero) {
    CurrentInvoice invoice = NewInvoice("0.07");
    RecordLine(invoice, {"1", "100", true});
    ResetForNewInvoice(invoice);
    StartNewItemList(invoice);
    // With amounts left over from the first invoice the totals would be 101.10, 7.08 and 108.18.
    RecordLine(invoice, {"1", "1.10", true});
    EXPECT_EQ(SubtotalText(invoice.Amounts), "1.10");
    EXPECT_EQ(TaxTotalText(invoice.Amounts), "0.08");
    EXPECT_EQ(GrandTotalText(invoice.Amounts), "$ 1.18");
}

TEST(AppendCurrentLine, KeepsTheItemsInEntryOrderWithTheirSevenTexts) {
    CurrentInvoice invoice = NewInvoice("0.07");
    invoice.CodeText = "A1";
    invoice.DescriptionText = "First";
    RecordLine(invoice, {"1", "1.10", true});
    invoice.CodeText = "B2";
    invoice.DescriptionText = "";
    RecordLine(invoice, {" 3", "2.5", false});
    invoice.CodeText = "C3";
    invoice.DescriptionText = "Third";
    RecordLine(invoice, {"16", "1.333", true}, "END");

    EXPECT_EQ(invoice.EndMarkText, "END");
    ASSERT_EQ(invoice.Items.Size(), 3u);
    // The seven texts are quantity, code, description, price, tax, total and end mark. Quantity
    // and price stay as typed: " 3" keeps its blank though it counts as 3, giving 3 x 2.5 = 7.50.
    // In the last item 16 x 1.333 = 21.328 gives 21.33 and a tax of 1.49.
    EXPECT_EQ(invoice.Items[0], (LineItem{"1", "A1", "First", "1.10", "0.08", "1.10", ""}));
    EXPECT_EQ(invoice.Items[1], (LineItem{" 3", "B2", "", "2.5", "0.00", "7.50", ""}));
    EXPECT_EQ(invoice.Items[2], (LineItem{"16", "C3", "Third", "1.333", "1.49", "21.33", "END"}));
}

TEST(StartNewItemList, ReplacesTheListWithAnEmptyOne) {
    CurrentInvoice invoice = NewInvoice("0");
    RecordLine(invoice, {"1", "1", false});
    StartNewItemList(invoice);
    EXPECT_TRUE(invoice.Items.Empty());
}

TEST(UpdateTodayText, SetsTodaysDate) {
    CurrentInvoice invoice;
    // The arguments are year, month and day; the text is month, day and the last two digits of the
    // year, each padded to two digits.
    UpdateTodayText(invoice, 1994, 3, 5);
    EXPECT_EQ(invoice.TodayText, "03/05/94");
    UpdateTodayText(invoice, 2000, 12, 31);
    EXPECT_EQ(invoice.TodayText, "12/31/00");
}

}  // namespace
}  // namespace tw
