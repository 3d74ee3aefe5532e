// --export-csv: every posted invoice as CSV rows, read back field by field, adding up to the
// stored totals and to the report's rows, and the shop left byte for byte.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "books/CsvExport.h"
#include "books/CsvFields.h"
#include "books/ModeHost.h"
#include "datafiles/CustomerFile.h"
#include "datafiles/NewShop.h"
#include "datafiles/PostInvoice.h"
#include "datafiles/PostedInvoiceReader.h"
#include "datafiles/SettingsFiles.h"
#include "datafiles/ShopLock.h"
#include "model/Amount.h"
#include "model/CurrentInvoice.h"
#include "platform/fake/FakeHost.h"
#include "report/ReportInvoices.h"
#include "support/ExportFixture.h"
#include "support/TempShop.h"

namespace tw {
namespace {

using test::Export;
using test::Item;
using test::ReadCsv;
using test::Row;
using test::TempShop;

TEST_F(Export, EveryItemLineIsOneRowWithItsInvoiceAndCompany) {
    // The bytes are Latin-1, as the expected CSV shows by its two-byte UTF-8 letters. Literals
    // break after \xe9 where the next letter, a or e, would be read as another hex digit.
    const std::map<std::string, std::string> files = {
        {"win_f1.pas",
         "A100\r\nHarbor Hardware\r\n12\r\n17 Dock St\r\nPort Alden\r\n"
         "B200\r\nCaf\xe9 \xc9lan, Inc.\r\n\r\n1 Rue\r\nMontr\xe9"
         "al\r\n"},
        {"win_f6.pas",
         // Two lines, one description with a comma and quotes.
         "*1001\r\nA100\r\n03/05/94\r\n03/01/94\r\nPO-778\r\n" +
             Item("2", "HAM", "Claw hammer, 16 oz", "12.50", "25.00", "28.25", "2.06", "$ 30.31") +
             Item("1", "ROPE", "Manila \"best\" rope", "3.25", "3.25", "28.25", "0.00", "$ 30.31",
                  "END") +
             // A customer deleted since; a purchase order that looks like a formula.
             "*1002\r\nZ900\r\n03/06/94\r\n03/06/94\r\n=SUM(A1)\r\n" +
             Item("1", "NAIL", "Nails", "3.25", "3.25", "3.25", "0.27", "$ 3.52", "END") +
             // No item lines at all.
             "*1003\r\nB200\r\n03/07/94\r\n03/07/94\r\n\r\n" +
             // A Latin-1 letter; cut short: its last item has no END.
             "*1004\r\nB200\r\n03/08/94\r\n03/08/94\r\n-7\r\n" +
             Item("-2", "CR\xc8ME",
                  "Cr\xe8me br\xfbl\xe9"
                  "e",
                  "4.00", "-8.00", "-8.00", "0.00", "$ -8.00")},
    };
    for (const auto& [name, bytes] : files) TempShop::WriteFile(name, bytes);

    const std::string csv = RunExport();
    const std::string header =
        "invoice,invoice_date,order_date,purchase_order,account,company,quantity,code,"
        "description,price,line_total,tax,invoice_subtotal,invoice_tax,invoice_total\r\n";
    // Invoice 1003 has no item lines and still gets a row, with the item cells, subtotal and total
    // empty and a tax of 0.00. Z900 has no customer record, so its company is empty. The purchase
    // orders =SUM(A1) and -7 get an apostrophe, while the quantity -2 and the amount -8.00 stay
    // plain numbers.
    EXPECT_EQ(csv, "\xEF\xBB\xBF" + header +
                       "1001,03/05/94,03/01/94,PO-778,A100,Harbor Hardware,2,HAM,\"Claw hammer, 16 "
                       "oz\",12.50,25.00,2.06,28.25,2.06,30.31\r\n"
                       "1001,03/05/94,03/01/94,PO-778,A100,Harbor Hardware,1,ROPE,\"Manila "
                       "\"\"best\"\" rope\",3.25,3.25,0.00,28.25,2.06,30.31\r\n"
                       "1002,03/06/94,03/06/94,'=SUM(A1),Z900,,1,NAIL,Nails,3.25,3.25,0.27,3.25,"
                       "0.27,3.52\r\n"
                       "1003,03/07/94,03/07/94,,B200,\"Caf\xC3\xA9 \xC3\x89lan, "
                       "Inc.\",,,,,,,,0.00,\r\n"
                       "1004,03/08/94,03/08/94,'-7,B200,\"Caf\xC3\xA9 \xC3\x89lan, "
                       "Inc.\",-2,CR\xC3\x88ME,Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
                       "e,4.00,-8.00,0.00,-8.00,0.00,-8.00\r\n");
    EXPECT_EQ(err.str(), "");

    // Every row has the fifteen columns, and reads back whole.
    const std::vector<Row> rows = ReadCsv(csv.substr(3));
    // The header, two rows for 1001 and one for each of the other three invoices. The substr(3)
    // above drops the three bytes of the UTF-8 mark, which would otherwise stick to the first
    // header cell.
    ASSERT_EQ(rows.size(), 6u);
    for (const Row& row : rows) EXPECT_EQ(row.size(), 15u);
    EXPECT_EQ(rows[2][8], "Manila \"best\" rope");

    for (const auto& [name, bytes] : files) EXPECT_EQ(TempShop::ReadFile(name), bytes) << name;
    // The listing is compared as a whole, so a temporary or lock file left behind by the export
    // fails the test.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(shop.Dir()))
        names.push_back(entry.path().filename().string());
    EXPECT_THAT(names, ::testing::UnorderedElementsAre("win_f1.pas", "win_f6.pas", "books.csv"));
}

// Read in one pass, the stray lines are named at their lines of the whole file, and nothing
// after a Ctrl-Z gives a row.
TEST_F(Export, StrayLinesAtTheirLinesAndNothingAfterACtrlZ) {
    // Seven lines, five of header and two items, giving two rows.
    const std::string record =
        "*1001\r\nA100\r\n03/05/94\r\n03/01/94\r\nPO-1\r\n" +
        Item("2", "HAM", "Claw hammer, 16 oz", "12.50", "25.00", "25.00", "2.06", "$ 27.06") +
        Item("1", "ROPE", "Rope", "3.25", "3.25", "28.25", "0.00", "$ 27.06", "END");
    // Six lines and one row, with no END. The order date "*A" begins with the marker character but
    // stands inside the header, and must not be taken for the start of another record.
    const std::string cutShort =
        "*1003\r\nZ900\r\n03/06/94\r\n*A\r\n\r\n" +
        Item("1", "NAIL", "Nails", "3.25", "3.25", "3.25", "0.27", "$ 3.52");
    struct Case {
        std::string Database;
        std::size_t Rows;  // after the header row
        std::string Named;
    };
    const std::vector<Case> cases = {
        {record + record + cutShort + record, 7, ""},
        {"stray\r\n" + record + "after END\r\n" + cutShort + record, 5,
         "win_f6.pas:1: error: 1 line before the first * marker belongs to no invoice\n"
         "win_f6.pas:9: error: 1 line after the END of invoice 1001 belongs to no "
         "invoice\n"},
        {record + cutShort + "\x1a" + record + record, 3, ""},
        {record + record + "\x1a", 4, ""},
    };
    TempShop::WriteFile("win_f1.pas", "A100\r\nHarbor Hardware\r\n12\r\n17 Dock St\r\nPort\r\n");
    for (const Case& c : cases) {
        TempShop::WriteFile("win_f6.pas", c.Database);
        // err belongs to the fixture and gathers text across runs, so the messages of the previous
        // case have to go first.
        err.str("");
        // A named line makes the exit code 1, though the rows are still written; with nothing to
        // name it is 0.
        const std::string csv = RunExport(c.Named.empty() ? 0 : 1);
        EXPECT_EQ(ReadCsv(csv.substr(3)).size(), 1 + c.Rows) << c.Database;
        // Each line names the file in the shop's folder.
        std::string named = err.str();
        // Cuts the shop's folder, which differs from run to run, out of each message. The search
        // goes on from the place of the cut, and the loop ends when find returns npos.
        for (std::size_t at = 0; (at = named.find(shop.Dir().string() + "/", at)) != named.npos;)
            named.erase(at, shop.Dir().string().size() + 1);
        EXPECT_EQ(named, c.Named) << c.Database;
    }
}

TEST_F(Export, TheCompanyIsTheFirstRecordOfAnAccountAsALookupFindsIt) {
    // K7 is on file twice, at the start and as the very last record. A lookup table that let later
    // records overwrite earlier ones would give "A later Company 7". K2999 checks that an account
    // far down the file is found too.
    std::string customers;
    for (int i = 0; i < 3000; ++i)
        customers +=
            "K" + std::to_string(i) + "\r\nCompany " + std::to_string(i) + "\r\n\r\n\r\n\r\n";
    customers += "K7\r\nA later Company 7\r\n\r\n\r\n\r\n";
    TempShop::WriteFile("win_f1.pas", customers);
    TempShop::WriteFile("win_f6.pas",
                        "*1\r\nK7\r\n03/05/94\r\n03/01/94\r\n\r\n*2\r\nK2999\r\n\r\n\r\n\r\n");
    const std::vector<Row> rows = ReadCsv(RunExport().substr(3));
    // Neither invoice has item lines, so each gives a single row under the header.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1][5], "Company 7");
    EXPECT_EQ(rows[2][5], "Company 2999");
}

TEST_F(Export, TheInvoiceTaxIsTheSumOfTheItemTaxesAsTheProgramWritesAmounts) {
    // Taxes as posting writes them, and others: one or no decimals, more decimals, minus
    // signs, a minus zero, large amounts, texts that are no plain amount.
    const std::vector<std::vector<std::string>> cases = {
        {"0.10", "0.20"},
        {"1.5", "2", "0.05"},
        {"0.00"},
        {"-0.00"},
        {"-1.25", "0.50"},
        {"1.234", "0.001"},
        {"999999999.99", "999999999.99"},
        {"12345678901.50"},
        {"abc", "1.00"},
        {".5", "1."},
        {"0.005", "0.005"},
    };
    TempShop::WriteFile("win_f1.pas", "A100\r\nHarbor Hardware\r\n\r\n\r\n\r\n");
    std::string database;
    std::vector<std::string> expected;
    int number = 1;
    for (const auto& taxes : cases) {
        // Each list of taxes becomes one invoice, numbered from 1 in the order of the cases, so
        // found and expected line up by position.
        database += "*" + std::to_string(number++) + "\r\nA100\r\n03/05/94\r\n03/01/94\r\n\r\n";
        Amount sum;
        for (std::size_t i = 0; i < taxes.size(); ++i) {
            // Only the tax varies from item to item. END goes on the last item alone, as it closes
            // the record.
            database += Item("1", "C", "D", "1.00", "1.00", "1.00", taxes[i], "$ 1.00",
                             i + 1 == taxes.size() ? "END" : "");
            sum += ParseAmount(taxes[i]);
        }
        // The expected text comes from the program's own ParseAmount and FormatAmount, and is
        // formatted once, after the last addition: -1.25 and 0.50 are added first and then
        // written.
        expected.push_back(FormatAmount(sum));
    }
    TempShop::WriteFile("win_f6.pas", database);
    // "abc" leaves its cell empty, and its line is named.
    const std::vector<Row> rows = ReadCsv(RunExport(1).substr(3));
    EXPECT_THAT(err.str(), ::testing::MatchesRegex(".*/win_f6.pas:[0-9]+: error: the tax \"abc\" "
                                                   "does not read as an amount: its cell is left "
                                                   "empty\n"));
    std::vector<std::string> found;
    std::string last;
    // The invoice tax, column 13, repeats on each row of an invoice, so it is taken only where the
    // number in column 0 changes. This relies on neighbouring invoices having different numbers;
    // the empty start value of last makes the first row count.
    for (std::size_t i = 1; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].size(), 15u);
        if (rows[i][0] != last)
            found.push_back(rows[i][13]);
        last = rows[i][0];
    }
    EXPECT_EQ(found, expected);
}

TEST_F(Export, InvoicesThePostingWroteAddUpToTheirTotalsAndToTheReport) {
    // Posting and AppendCustomer work on the files of a shop, so one has to be made before either
    // is called.
    ASSERT_TRUE(MakeNewShop().Ok());
    fake::FakeHost poster;
    AppendCustomer(poster, {"A100", "Harbor", "", "", ""});
    AppendCustomer(poster, {"B200", "Maple", "", "", ""});
    const char* const prices[] = {"12.5", "0.07", "3.33", "19.99", "0.015", "7.125"};
    // Invoice n gets n % 5 + 1 lines, and every third one, from n = 0, goes to B200. Quantities
    // run from 1 to 13: n = 5, i = 0 gives 1 + 35 % 13 = 10.
    for (int n = 0; n < 12; ++n) {
        CurrentInvoice invoice;
        ResetForNewInvoice(invoice);
        invoice.TaxRate = ParseAmount("0.0825");
        invoice.Customer.AccountNumber = n % 3 == 0 ? "B200" : "A100";
        invoice.HeaderPresent = invoice.ItemsPresent = true;
        StartNewItemList(invoice);
        for (int i = 0; i <= n % 5; ++i) {
            invoice.Quantity = 1 + (n * 7 + i) % 13;
            invoice.QuantityText = std::to_string(invoice.Quantity);
            invoice.Price = ParseAmount(prices[(n + i) % 6]);
            invoice.PriceText = FormatAmount(invoice.Price);
            invoice.ItemTaxable = (n + i) % 2 == 0;
            // The line's quantity, price and taxable flag are all set by now; its amounts are
            // worked out from them before the line is appended to the item list.
            ApplyLineAmounts(invoice);
            AppendCurrentLine(invoice, i == n % 5 ? "END" : "");
        }
        // The number is read afresh for each invoice, right before posting, since the previous
        // posting has moved it on.
        invoice.InvoiceNumberText = ReadInvoiceNumberText(poster);
        ASSERT_TRUE(PostInvoice(poster, invoice));
    }

    const std::vector<Row> rows = ReadCsv(RunExport().substr(3));
    // The header, then 1 to 5 lines for each of the 12 invoices.
    ASSERT_EQ(rows.size(), 1u + (1 + 2 + 3 + 4 + 5) * 2 + 1 + 2);
    std::map<std::string, Amount> sums;         // invoice -> line totals plus taxes
    std::map<std::string, std::string> totals;  // invoice -> its stored grand total
    std::map<std::string, Amount> byAccount;    // account -> line totals
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const Row& row = rows[r];
        // Columns 10 and 11 are the line total and the line's own tax. Column 14, the stored grand
        // total, is the same on each row of an invoice, so overwriting it below loses nothing.
        sums[row[0]] += ParseAmount(row[10]) + ParseAmount(row[11]);
        totals[row[0]] = row[14];
        byAccount[row[4]] += ParseAmount(row[10]);
    }
    // Twelve keys show that each posting got a number of its own; two invoices sharing one would
    // have their sums merged.
    ASSERT_EQ(sums.size(), 12u);
    for (const auto& [number, sum] : sums)
        EXPECT_EQ(FormatAmount(sum), totals[number]) << "invoice " << number;

    // Built after the postings, so that it reads the finished database.
    const ReportInvoices report(poster);
    for (const ReportAccount& account : report.Accounts()) {
        Amount reported;
        // An account holds places in the report's invoice list, and each invoice a run of RowCount
        // rows from FirstRow on.
        for (std::size_t place : account.Invoices) {
            const ReportInvoice& invoice = report.Invoices()[place];
            for (std::size_t row = 0; row < invoice.RowCount; ++row)
                reported += ParseAmount(report.Row(invoice.FirstRow + row).Total);
        }
        // Both sides add up line totals without tax, which is why byAccount leaves out column 11.
        // The amounts are compared as formatted texts, the way the files hold them.
        EXPECT_EQ(FormatAmount(byAccount[account.AccountNumber]), FormatAmount(reported))
            << account.AccountNumber;
    }
}

TEST_F(Export, AFailedExportLeavesNoFileAndSaysWhyInOneLine) {
    TempShop::WriteFile("win_f1.pas", "");
    TempShop::WriteFile("win_f6.pas", "*1\r\nA\r\n\r\n\r\n\r\n");
    const std::string missingFolder = (shop.Dir() / "no-such-folder" / "books.csv").string();
    // ExportCsv is called directly for its result: 2 means that no export was made, unlike the 1
    // for an export with damaged lines.
    EXPECT_EQ(ExportCsv(host, missingFolder, err), 2);
    EXPECT_THAT(err.str(), ::testing::MatchesRegex("tallywick: cannot write .*/no-such-folder/"
                                                   "books.csv: No such file or directory\n"));

    err.str("");
    std::filesystem::remove("win_f6.pas");
    EXPECT_EQ(ExportCsv(host, (shop.Dir() / "books.csv").string(), err), 2);
    EXPECT_THAT(err.str(),
                ::testing::MatchesRegex(
                    "tallywick: cannot read .*/win_f6.pas: No such file or directory\n"));
    // The output must not appear when an input cannot be read, not even empty or with just its
    // header.
    EXPECT_FALSE(TempShop::Exists("books.csv"));

    // A pipe in the database's place is named as what it is, never read.
    err.str("");
    // Opening a pipe for reading normally waits for a writer, and none ever comes here. An export
    // that opened it like a plain file would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo("win_f6.pas", 0600), 0);
    EXPECT_EQ(ExportCsv(host, (shop.Dir() / "books.csv").string(), err), 2);
    EXPECT_THAT(err.str(), ::testing::MatchesRegex(
                               "tallywick: cannot read .*/win_f6.pas: not a regular file\n"));
    EXPECT_FALSE(TempShop::Exists("books.csv"));
}

TEST_F(Export, AnExportReplacesTheFileWholeKeepingItsMode) {
    TempShop::WriteFile("win_f1.pas", "");
    TempShop::WriteFile("win_f6.pas", "");
    // Longer than the header row that an empty database gives, so writing over it without cutting
    // it off would leave a tail, and the check for the ending would fail.
    TempShop::WriteFile("books.csv", "an older export, longer than the new one\r\n");
    ::chmod("books.csv", 0640);
    const std::string csv = RunExport();
    EXPECT_THAT(csv, ::testing::EndsWith("invoice_total\r\n"));
    // The mode 0640 differs from the 0644 a new file usually gets, so a replacement that did not
    // carry the old mode over would show.
    struct stat info {};
    ASSERT_EQ(::stat("books.csv", &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    // A name containing ".csv." would be a temporary file of the export that was never renamed or
    // removed.
    for (const auto& entry : std::filesystem::directory_iterator(shop.Dir()))
        EXPECT_THAT(entry.path().filename().string(),
                    ::testing::Not(::testing::HasSubstr(".csv.")));
}

TEST(CsvFields, QuotesWhereNeededAndGuardsTextsThatLookLikeFormulas) {
    struct Case {
        std::string Latin1;
        CsvKind Kind;
        std::string Field;
    };
    // The kind decides about a leading minus: "-8.00" stays a number as an Amount but gets the
    // apostrophe as Text, and "-x" gets it even as an Amount because it is no number. Where a
    // field needs both, the apostrophe goes inside the quotes. Latin-1 E9 becomes the UTF-8 bytes
    // C3 A9.
    const Case cases[] = {
        {"plain", CsvKind::Text, "plain"},
        {"a,b", CsvKind::Text, "\"a,b\""},
        {"say \"hi\"", CsvKind::Text, "\"say \"\"hi\"\"\""},
        {"=1+2", CsvKind::Text, "'=1+2"},
        {"+49 30", CsvKind::Text, "'+49 30"},
        {"-dash", CsvKind::Text, "'-dash"},
        {"@home", CsvKind::Text, "'@home"},
        {"=a,b", CsvKind::Text, "\"'=a,b\""},
        {"-8.00", CsvKind::Amount, "-8.00"},
        {"-8.00", CsvKind::Text, "'-8.00"},
        {"-x", CsvKind::Amount, "'-x"},
        {"12.50", CsvKind::Amount, "12.50"},
        {"", CsvKind::Text, ""},
        {"\xe9\xff", CsvKind::Text, "\xC3\xA9\xC3\xBF"},
    };
    for (const Case& c : cases) {
        // A new row for each case, since AppendCsvField adds to what is there; the comparison then
        // sees this field alone, without a separator.
        std::string row;
        AppendCsvField(row, c.Latin1, c.Kind, true);
        EXPECT_EQ(row, c.Field) << c.Latin1;
    }
}

}  // namespace
}  // namespace tw
