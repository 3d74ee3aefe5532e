// An invoice holds at most 21 lines, the rows its page has room for: in both entry commands
// the 21st line is marked "END" without "Do another Product?", a box says the invoice is full,
// and the entry ends as after No. The totals are those of the 21 lines, and posting stores
// 21 item lines, the last ending in "END". The tax rate is 0.07 throughout.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "datafiles/InvoiceDatabase.h"
#include "support/EntrySession.h"

namespace tw::test {
namespace {

const Step InvoiceFull =
    MessageStep("Invoice Full",
                "This invoice is full: it holds 21 lines, as many as its page has room for.\r\r"
                "Put further lines on a new invoice.",
                "information ok", MessageResult::Ok);

// The prompts of line n (from 1) up to its amounts; line n is n of W1 at 1.25, taxed.
struct EntryCase {
    const char* Name;
    std::function<void(Host&, CurrentInvoice&)> Run;
    std::function<Steps(int)> Line;
    std::string AccountCaption;
};
void PrintTo(const EntryCase& row, std::ostream* out) {
    *out << row.Name;
}

Steps CatalogueLine(int n) {
    return {Ask("CODE  NUMBER", n == 1 ? "G2" : "W1", Type("W1")),
            Ask("QUANITY", n == 1 ? "3" : std::to_string(n - 1), Type(std::to_string(n)))};
}

Steps ManualLine(int n) {
    return {Ask("CODE  NUMBER", n == 1 ? "G2" : "W1", Type("W1")),
            Ask("DESCRIPTION", n == 1 ? "Gadget" : "Widget", Type("Widget")),
            Ask("UNIT PRICE", n == 1 ? "4.00" : "1.25", Type("1.25")),
            Ask("QUANITY", n == 1 ? "3" : std::to_string(n - 1), Type(std::to_string(n))),
            Question(" TAX?", "Is Product Taxable?", Yes)};
}

const EntryCase Entries[] = {
    {"Catalogue", RunAutoInvoice, CatalogueLine, "ERROR"},
    {"Manual", RunManualInvoice, ManualLine, ""},
};

class FullInvoice : public EntryShop, public ::testing::WithParamInterface<EntryCase> {
protected:
    // `lines` lines, every one but the last answered Yes at "Do another Product?".
    Steps Session(int lines, Steps last) const {
        Steps steps = AcmeHeader();
        for (int n = 1; n <= lines; ++n) {
            steps = Join({steps, GetParam().Line(n)});
            if (n < lines)
                steps.push_back(AnotherProduct(Yes));
        }
        return Join({steps, last, {Repaint()}});
    }
};

TEST_P(FullInvoice, TheTwentyFirstLineEndsTheInvoiceWithoutAskingForMore) {
    const std::vector<std::string> expected =
        Script(host, Session(21, {InvoiceFull}), GetParam().AccountCaption);
    GetParam().Run(host, invoice);
    EXPECT_EQ(Transcript(host), expected);
    EXPECT_TRUE(host.Unused().empty());

    ASSERT_EQ(invoice.Items.Size(), 21u);
    for (std::size_t i = 0; i < 21; ++i) {
        EXPECT_EQ(invoice.Items[i].Quantity, std::to_string(i + 1));
        EXPECT_EQ(invoice.Items[i].EndMark, i == 20 ? "END" : "") << "line " << i + 1;
    }
    // 1 + 2 + ... + 21 = 231 widgets at 1.25; the tax is the sum of the lines' taxes.
    Amount tax;
    for (const LineItem& item : invoice.Items) tax += ParseAmount(item.Tax);
    EXPECT_EQ(SubtotalText(invoice.Amounts), "288.75");
    EXPECT_EQ(TaxTotalText(invoice.Amounts), FormatAmount(tax));
    EXPECT_GT(tax, ParseAmount("20"));
    EXPECT_EQ(GrandTotalText(invoice.Amounts), "$ " + FormatAmount(ParseAmount("288.75") + tax));
    EXPECT_TRUE(invoice.LogoVisible);
    EXPECT_EQ(host.Invalidations(), 2) << "the start's repaint and the end's, as after No";

    // The posted record: the header's five lines, then the 21 item lines, the last "END".
    TempShop::WriteFile("win_f6.pas", "");
    AppendInvoiceRecord(host, invoice);
    const std::string stored = TempShop::ReadFile("win_f6.pas");
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = stored.find("\r\n", start)) != std::string::npos;
         start = end + 2) {
        lines.push_back(stored.substr(start, end - start));
    }
    ASSERT_EQ(lines.size(), 5u + 21u);
    for (std::size_t i = 5; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].substr(lines[i].size() - 5), i + 1 == lines.size() ? "  END" : "     ")
            << lines[i];
    }
}

TEST_P(FullInvoice, TwentyLinesStillAskForAnother) {
    const std::vector<std::string> expected =
        Script(host, Session(20, {AnotherProduct(No)}), GetParam().AccountCaption);
    GetParam().Run(host, invoice);
    EXPECT_EQ(Transcript(host), expected);
    EXPECT_EQ(invoice.Items.Size(), 20u);
    EXPECT_EQ(invoice.Items[19].EndMark, "END");
}

INSTANTIATE_TEST_SUITE_P(BothEntries, FullInvoice, ::testing::ValuesIn(Entries),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace tw::test
