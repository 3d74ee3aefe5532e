// The report's blocks and their totals: each posted invoice under every customer of its
// account, then under the accounts no customer has; each invoice's, each block's and the whole
// report's sums, added as whole cents and each invoice counted once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/fake/FakeHost.h"
#include "support/ReportFixtures.h"
#include "support/TempShop.h"

namespace tw::test {
namespace {

using Lines = std::vector<std::string>;

class ReportTotalsTest : public ::testing::Test {
protected:
    TempShop shop;
    fake::FakeHost host;

    Lines DrawnLines(const std::string& customers, const std::string& database) {
        return TextLines(DrawReportOnOnePage(host, customers, database));
    }
};

TEST_F(ReportTotalsTest, InvoicesListedUnderEveryCustomerOfTheirAccountThenTheAccountsNotOnFile) {
    // A100 stands twice in the customer file; Z900 is no longer a customer; a100 and "A100 "
    // are other accounts than A100. The accounts no customer's block listed follow in the
    // order of their first posting.
    const std::string database =
        InvoiceRecord("1001", "A100", {{"1", "X", "First", "1.00", "0.00", ""}}) +
        InvoiceRecord("1002", "Z900", {{"2", "X", "Gone", "2.00", "0.00", ""}}) +
        InvoiceRecord("1003", "B200", {{"3", "X", "Third", "3.00", "0.00", ""}}) +
        InvoiceRecord("1004", "a100", {{"4", "X", "Lower", "4.00", "0.00", ""}}) +
        InvoiceRecord("1005", "A100 ", {{"5", "X", "Blank", "5.00", "0.00", ""}}) +
        InvoiceRecord(
            "1006", "A100",
            {{"6", "X", "Sixth", "6.00", "0.00", ""}, {"7", "Y", "Seventh", "7.00", "0.00", ""}});
    const Lines a100Rows = {
        RowLine("1001", "1", "X", "First", "0.00", "1.00", "03/05/94"),
        InvoiceTotalLine("1001", "0.00"),
        RowLine("1006", "6", "X", "Sixth", "0.00", "6.00", "03/05/94"),
        RowLine("1006", "7", "Y", "Seventh", "0.00", "7.00", "03/05/94"),
        InvoiceTotalLine("1006", "0.00"),
        BlockTotalLine("0.00", "19.98", "21.62"),
    };
    // One invoice's block: its row, its total, the block's total.
    auto oneInvoice = [](const std::string& number, const std::string& quantity,
                         const std::string& description, const std::string& total) {
        return Lines{RowLine(number, quantity, "X", description, "0.00", total, "03/05/94"),
                     InvoiceTotalLine(number, "0.00"), BlockTotalLine("0.00", "9.99", "10.81")};
    };
    Lines expected = {"20=INVOICE  REPORT", AccountLine("A100"), CompanyLine("Acme"), Headings};
    auto add = [&expected](const Lines& lines) {
        expected.insert(expected.end(), lines.begin(), lines.end());
    };
    add(a100Rows);
    add({AccountLine("B200"), CompanyLine("Bolt"), Headings});
    add(oneInvoice("1003", "3", "Third", "3.00"));
    add({AccountLine("A100"), CompanyLine("Acme again"), Headings});
    add(a100Rows);
    add({AccountLine("C300"), CompanyLine("Cogs"), Headings, AccountLine("Z900"),
         CompanyLine("(not on file)"), Headings});
    add(oneInvoice("1002", "2", "Gone", "2.00"));
    add({AccountLine("a100"), CompanyLine("(not on file)"), Headings});
    add(oneInvoice("1004", "4", "Lower", "4.00"));
    add({AccountLine("A100 "), CompanyLine("(not on file)"), Headings});
    add(oneInvoice("1005", "5", "Blank", "5.00"));
    // Each of the six invoices counted once, though A100's stand in two blocks.
    add({ReportTotalLine("6 posted invoices", "0.00", "59.94", "64.86"), "620=Page 1 of 1"});
    EXPECT_EQ(DrawnLines(CustomerLines("A100", "Acme") + CustomerLines("B200", "Bolt") +
                             CustomerLines("A100", "Acme again") + CustomerLines("C300", "Cogs"),
                         database),
              expected);
}

TEST_F(ReportTotalsTest, TotalsAddTheStoredAmountsAsWholeCents) {
    // Taxes of one or no decimals too, a tax that is no amount, an invoice without items, and
    // a hundred of the largest sub total a column holds, whose sum a double misses by 12 cents
    // (99999999999998.88).
    std::string database =
        InvoiceRecord("1001", "A100",
                      {{"1", "C", "D", "1.00", "0.1", "", "12.34", "$ 1.00"},
                       {"1", "C", "D", "1.00", "2", "", "12.34", "$ 1.00"}}) +
        InvoiceRecord("1002", "A100", {{"1", "C", "D", "1.00", "abc", "", "0.66", "$ 0.07"}}) +
        InvoiceRecord("1003", "A100", {});
    for (int i = 0; i < 100; ++i) {
        database += InvoiceRecord(
            std::to_string(2000 + i), "C300",
            {{"1", "C", "D", "1.00", "0.01", "", "999999999999.99", "$ 9999999999.99"}});
    }
    const Lines lines =
        DrawnLines(CustomerLines("A100", "Acme") + CustomerLines("C300", "Cogs"), database);
    auto has = [&lines](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(has(InvoiceTotalLine("1001", "2.10", "12.34", "1.00")));
    EXPECT_TRUE(has(InvoiceTotalLine("1002", "0.00", "0.66", "0.07")));
    EXPECT_TRUE(has(BlockTotalLine("2.10", "13.00", "1.07")));
    EXPECT_TRUE(has(BlockTotalLine("1.00", "99999999999999.00", "999999999999.00")));
    EXPECT_EQ(lines.end()[-2], ReportTotalLine("103 posted invoices", "3.10", "100000000000012.00",
                                               "1000000000000.07"));
}

TEST_F(ReportTotalsTest, StoredTextsReadByTheAmountGrammarAsTheCheckReadsThem) {
    // Thirteen whole digits are no amount (0), a third decimal rounds half away from zero, and
    // an exponent reads.
    const std::string database = InvoiceRecord(
        "1001", "A100", {{"1", "C", "D", "1.00", "1e-2", "", "1234567890123.4", "$ 1.005"}});
    const Lines lines = DrawnLines(CustomerLines("A100", "Acme"), database);
    EXPECT_NE(
        std::find(lines.begin(), lines.end(), InvoiceTotalLine("1001", "0.01", "0.00", "1.01")),
        lines.end());
}

}  // namespace
}  // namespace tw::test
