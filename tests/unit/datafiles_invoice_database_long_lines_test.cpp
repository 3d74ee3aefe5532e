// The invoice database's reader on lines longer than any the program writes, and on many lines
// that belong to no invoice: what it keeps of them and what it counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datafiles/PostedInvoiceReader.h"
#include "support/RightJustified.h"
#include "support/ShopTest.h"

namespace tw {
namespace {

using InvoiceDatabaseTest = test::ShopTest;

constexpr auto Right = test::RightJustified;

std::vector<PostedInvoice> ReadAll(Host& host) {
    std::vector<PostedInvoice> all;
    ReadPostedInvoices(host, [&all](const PostedInvoice& invoice) { all.push_back(invoice); });
    return all;
}

// A line of any length costs at most KeptLineBytes: the first bytes are given and the line
// is named with its whole length, wherever it stands and however the read buffer cuts it;
// of lines that belong to no invoice the first KeptStrayLines are kept and all counted.
TEST_F(InvoiceDatabaseTest, ALongLineIsCutAndNamedAndStrayLinesAreCounted) {
    const std::string longNumber(100000, '9'), longOrder(KeptLineBytes + 1, 'P');
    const std::string item = Right("1", 15) + Right("NUT", 15) + Right("Hex nut", 55) +
                             Right("0.10", 15) + Right("0.10", 15) + Right("0.10", 15) +
                             Right("0.00", 15) + Right("$ 0.10", 15) + Right("END", 5) + "\r\n";
    std::string strays, longItem = std::string(70000, 'x') + "\r\n";
    for (int i = 0; i < 200; ++i) strays += "loose " + std::to_string(i) + "\n";
    Write("win_f6.pas", "*" + longNumber + "\r\nA1\r\n01/02/94\r\n01/01/94\r\n" + longOrder +
                            "\r\n" + longItem + item + strays + "*2\r\nB2\r\n\r\n\r\n" +
                            std::string(KeptLineBytes, 'Q'));
    const std::vector<PostedInvoice> all = ReadAll(host);
    ASSERT_EQ(all.size(), 2u);
    const PostedInvoice& first = all[0];
    EXPECT_EQ(first.InvoiceNumber, std::string(KeptLineBytes - 1, '9'));
    EXPECT_EQ(first.PurchaseOrder, std::string(KeptLineBytes, 'P'));
    ASSERT_EQ(first.Items.size(), 2u);
    EXPECT_EQ(first.Items.Text(0), std::string(KeptLineBytes, 'x'));
    EXPECT_TRUE(first.EndedWithEnd);
    EXPECT_EQ(first.CutLines,
              (std::vector<CutLine>{{1, 100001}, {5, KeptLineBytes + 1}, {6, 70000}}));
    EXPECT_EQ(first.LinesAfter.size(), KeptStrayLines);
    EXPECT_EQ(first.LinesAfter.Count(), 200u);
    EXPECT_EQ(first.LinesAfter.back(),
              (NumberedLine{8 + static_cast<int>(KeptStrayLines) - 1,
                            "loose " + std::to_string(KeptStrayLines - 1)}));
    // A line of exactly KeptLineBytes is whole.
    EXPECT_EQ(all[1].PurchaseOrder, std::string(KeptLineBytes, 'Q'));
    EXPECT_TRUE(all[1].CutLines.empty());
}
}  // namespace
}  // namespace tw
