// --export-csv on a damaged database: each line it cannot read whole named at its line, as the
// check names it, its amount cells left empty, every other row written and exit code 1; and
// a record whose rows are far more than one run of the output written in file order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "books/CsvExport.h"
#include "datafiles/PostedInvoiceReader.h"
#include "datafiles/ShopLock.h"
#include "support/ExportFixture.h"
#include "support/TempShop.h"

namespace tw {
namespace {

using test::Export;
using test::Item;
using test::TempShop;

TEST_F(Export, ALineNotReadWholeIsNamedAndLeavesItsCellsEmptyAndTheRestIsWritten) {
    // Line 6: one character short, so every column after the description is shifted by one
    // ("1234.5  " where the price stands); line 7: a price that is no amount; line 9: a
    // purchase order longer than any line the program writes; line 13: a header cut short.
    const std::string good =
        Item("1", "HAM", "Hammer", "12.50", "12.50", "14.50", "1.03", "$ 15.53");
    std::string shifted =
        Item("2", "NAIL", "Nails", "1234.5", "2469.00", "14.50", "0.00", "$ 15.53");
    shifted.erase(80, 1);
    const std::string longOrder(700, 'P');
    TempShop::WriteFile("win_f1.pas", "A100\r\nHarbor Hardware\r\n\r\n\r\n\r\n");
    TempShop::WriteFile(
        "win_f6.pas",
        "*1001\r\nA100\r\n03/05/94\r\n03/01/94\r\nPO-1\r\n" + shifted +
            Item("1", "ROPE", "Rope", "2.O0", "2.00", "14.50", "0.00", "$ 15.53") +
            Item("1", "HAM", "Hammer", "12.50", "12.50", "14.50", "1.03", "$ 15.53", "END") +
            "*1002\r\nA100\r\n03/06/94\r\n03/06/94\r\n" + longOrder + "\r\n" + good +
            "*1003\r\nA100\r\n03/07/94\r\n");
    const std::string csv = RunExport(1);
    const std::string folder = ShopLock::FolderName();
    EXPECT_EQ(err.str(),
              folder +
                  "/win_f6.pas:6: error: an item line that does not read as nine columns "
                  "(posting writes 165 characters)\n" +
                  folder +
                  "/win_f6.pas:7: error: the price \"2.O0\" does not read as an "
                  "amount: its cell is left empty\n" +
                  folder +
                  "/win_f6.pas:13: error: a line of 700 characters, longer than any the "
                  "program writes (165): only its first 512 are read\n" +
                  folder +
                  "/win_f6.pas:15: error: the record of invoice 1003 is cut short "
                  "inside its header: the file ends after 2 of its 4 header lines\n");
    const std::vector<test::Row> rows = test::ReadCsv(csv.substr(3));
    ASSERT_EQ(rows.size(), 6u);
    // No cell holds a blank; the shifted line keeps only its invoice's fields.
    for (const test::Row& row : rows)
        for (const std::string& cell : row)
            EXPECT_EQ(cell.find(' ') == std::string::npos || cell == "Harbor Hardware", true)
                << cell;
    EXPECT_EQ(rows[1], (test::Row{"1001", "03/05/94", "03/01/94", "PO-1", "A100", "Harbor Hardware",
                                  "", "", "", "", "", "", "", "1.03", ""}));
    EXPECT_EQ(rows[2],
              (test::Row{"1001", "03/05/94", "03/01/94", "PO-1", "A100", "Harbor Hardware", "1",
                         "ROPE", "Rope", "", "2.00", "0.00", "14.50", "1.03", "15.53"}));
    EXPECT_EQ(rows[3][7], "HAM");
    EXPECT_EQ(rows[4][3], std::string(KeptLineBytes, 'P'));
    EXPECT_EQ(rows[5][0], "1003");
}

TEST_F(Export, ManyRowsGoOutInFileOrder) {
    // Each record's header fields repeat on each of its 5,000 rows: a record of some 5 MB of
    // rows, written in many runs as they are made.
    const std::string wide(300, 'w');
    std::string database;
    for (int n = 1; n <= 6; ++n) {
        database += "*" + std::to_string(n) + "\r\nA100\r\n" + wide + "\r\n" + wide + "\r\n" +
                    wide + "\r\n";
        for (int i = 0; i < 5000; ++i)
            database += Item(std::to_string(i), "C", "D", "1.00", "1.00", "1.00", "0.00", "$ 1.00");
    }
    TempShop::WriteFile("win_f1.pas", "A100\r\nHarbor Hardware\r\n\r\n\r\n\r\n");
    TempShop::WriteFile("win_f6.pas", database);
    const std::string whole = RunExport(0);
    ASSERT_GT(whole.size(), 6u * 5000u * 900u);
    const std::vector<test::Row> rows = test::ReadCsv(whole.substr(3));
    ASSERT_EQ(rows.size(), 1u + 6u * 5000u);
    EXPECT_EQ(rows[1][0], "1");
    EXPECT_EQ(rows.back()[0], "6");
    EXPECT_EQ(rows.back()[6], "4999");
}

}  // namespace
}  // namespace tw
