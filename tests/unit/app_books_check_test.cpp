// --check: each fault of a shop named at its file and line, the count line, the exit code,
// and nothing in the shop changed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "books/ShopCheck.h"
#include "datafiles/CustomerFile.h"
#include "datafiles/NewShop.h"
#include "datafiles/PostInvoice.h"
#include "datafiles/ProductFile.h"
#include "datafiles/SettingsFiles.h"
#include "datafiles/ShopLock.h"
#include "model/CurrentInvoice.h"
#include "platform/fake/FakeHost.h"
#include "support/ShopCheckFixture.h"
#include "support/TempShop.h"

namespace tw {
namespace {

using test::CheckRun;
using test::Customers;
using test::Database;
using test::GoodShop;
using test::Invoice1001;
using test::Invoice1002;
using test::Item;
using test::LineEnds;
using test::Products;
using test::Replaced;
using test::RunCheck;
using test::ShopCheck;
using test::TempShop;
// Shortens the fault table below, where a column is looked for together with its padding. The
// second argument is the column's width, so putting Right("3.00", 15) in place of Right("3", 15)
// changes the quantity and leaves the item line at its 165 characters; a width of 16 is what makes
// the line stop reading as nine columns.
constexpr auto Right = test::RightJustified;

// Compares the check's whole output, so a warning would fail the test as surely as an error.
TEST_F(ShopCheck, ASoundShopHasNoFaultsAndIsLeftByteForByte) {
    auto files = GoodShop();
    // Both posted invoices get their kept copy. With 1001.pdf alone the check would warn that 1002
    // has none, and a copy under a number not in the database would be warned of too, as the table
    // below shows.
    files["archive/1001.pdf"] = files["archive/1002.pdf"] = "%PDF-1.4\n";
    WriteShop(files);
    const CheckRun run = RunCheck();
    EXPECT_EQ(run.Out, "no faults found\n");
    EXPECT_EQ(run.Code, 0);
    // Read back after the check has run, against the same map the shop was written from.
    for (const auto& [name, bytes] : files) EXPECT_EQ(TempShop::ReadFile(name), bytes) << name;
    // Reading back the files of the map cannot show a file that the check added, so this name is
    // looked for by itself.
    EXPECT_FALSE(TempShop::Exists("spare.pas"));
}

// There is no WriteShop here: the files are the ones MakeNewShop makes. They must draw neither an
// error nor a warning, since a single warning would replace the "no faults found" line.
TEST_F(ShopCheck, ANewShopHasNoFaults) {
    // An assertion and not an expectation, because checking a shop that was not made would only
    // report faults that have nothing to do with the check.
    ASSERT_TRUE(MakeNewShop().Ok());
    EXPECT_EQ(RunCheck().Out, "no faults found\n");
}

// A shop the program wrote itself: customers added, replaced and removed, products replaced,
// invoices posted by the entry's arithmetic, one without items and one whose entry was ended
// by Cancel (no END). It may warn of those two, never err.
TEST_F(ShopCheck, AShopWrittenByTheProgramHasNoErrors) {
    // The steps below build on one another: the customers must be on file before invoices name
    // them, and the invoices are posted in turn, each reading its number after the posting before
    // it.
    ASSERT_TRUE(MakeNewShop().Ok());
    fake::FakeHost host;
    AppendCustomer(host, {"A100", "Harbor", "12", "17 Dock", "Port"});
    // The empty third field still has to take up its line in the customer file. A record is five
    // lines, so a dropped one would shift what follows and the check would see a record cut short.
    AppendCustomer(host, {"B200", "Maple", "", "220 Main", "Riverton"});
    // Replaces the first record while another one follows it, and with a longer name, so the
    // rewritten file must keep B200 whole behind it.
    ReplaceCustomer(host, {"A100", "Harbor Hardware", "12", "17 Dock", "Port"});
    AppendProduct(host, {"HAM", "Hammer", "12.50", "YES"});
    ReplaceProduct(host, {"HAM", "Hammer, claw", "12.95", "YES"});
    // The one product added here is gone again before the first posting. The invoices use codes
    // such as C0 and C1, which are not added as products, and the count of two warnings at the end
    // shows that the check does not complain of that.
    RemoveProduct(host, "HAM");
    // Builds one invoice the way the entry does and posts it: header fields, a new item list, then
    // `lines` items. With `lines` at 0 the loop is skipped, so there is no item to carry END
    // whatever `endMark` says.
    auto post = [&](const std::string& account, int lines, bool endMark) {
        CurrentInvoice invoice;
        ResetForNewInvoice(invoice);
        // A multiplier, as the check wants it: 0.0825 stands for 8.25 %.
        invoice.TaxRate = ParseAmount("0.0825");
        // Has to be one of the accounts added above. An account that is not on file draws a
        // warning of its own, which would upset the count of two.
        invoice.Customer.AccountNumber = account;
        invoice.InvoiceDateText = "03/05/94";
        invoice.HeaderPresent = invoice.ItemsPresent = true;
        StartNewItemList(invoice);
        // Item i has quantity i + 1 at a price of i + 1 and 15 cents: 1 x 1.15 = 1.15, then 2 x
        // 2.15 = 4.30, then 3 x 3.15 = 9.45. The check works these totals out again from the
        // posted text and warns where they differ.
        for (int i = 0; i < lines; ++i) {
            // Quantity and price are set both as text and as a number. The two must agree, as the
            // check has only the text in the database to multiply.
            invoice.QuantityText = std::to_string(i + 1);
            invoice.Quantity = i + 1;
            invoice.CodeText = "C" + std::to_string(i);
            invoice.DescriptionText = "Thing";
            invoice.Price = ParseAmount(std::to_string(i + 1) + ".15");
            // Made from the parsed price and not from the string it came from, so the price column
            // and the number used in the arithmetic are the same amount.
            invoice.PriceText = FormatAmount(invoice.Price);
            // Taxes the first item, the third and so on, which mixes taxed and untaxed lines in
            // one invoice; the grand total must then match the line totals plus their taxes.
            invoice.ItemTaxable = i % 2 == 0;
            // The amounts are worked out before the line is appended; appended first, the line
            // would go into the list without its own total.
            ApplyLineAmounts(invoice);
            // Marks the last item alone: with three lines the items get "", "" and "END". With
            // `endMark` false the last one gets "" as well, which is the record the check warns
            // of.
            AppendCurrentLine(invoice, endMark && i + 1 == lines ? "END" : "");
        }
        // Read anew for each posting, since posting moves the next number on. Using one number
        // twice would be an error to the check, and skipping one would be a warning.
        invoice.InvoiceNumberText = ReadInvoiceNumberText(host);
        // In a lambda a failed assertion returns from the lambda alone: the test is marked as
        // failed, but the postings after this one still run.
        ASSERT_TRUE(PostInvoice(host, invoice));
    };
    // The four calls alternate sound and warned-of invoices: three items with END, none at all,
    // two without END, and 21 with END, whose last line is 21 x 21.15 = 444.15. The second and
    // third account for the two warnings expected below.
    post("A100", 3, true);
    post("B200", 0, false);
    post("A100", 2, false);
    post("B200", 21, true);

    const CheckRun run = RunCheck();
    // The line break in front makes the count a whole line. Without it, "10 errors, 2 warnings"
    // would match too, because it ends in the same characters.
    EXPECT_THAT(run.Out, ::testing::EndsWith("\n0 errors, 2 warnings\n")) << run.Out;
    // Looks at the fault lines themselves, so an error that was printed but not counted would
    // still fail the test.
    EXPECT_THAT(run.Out, ::testing::Not(::testing::HasSubstr(": error: "))) << run.Out;
    // Warnings alone leave the exit code at 0; an error makes it 1.
    EXPECT_EQ(run.Code, 0);
}

// One row of the table: the sound shop with a single file changed, and what the check must say of
// it. The rows give their values by position, so the order of the fields matters, and Remove has
// to be written out although it has a default, because Expected comes after it.
struct FaultCase {
    std::string Name;
    std::string File;  // replaced with Bytes (or removed, for an empty Bytes and Remove)
    // The whole new content of the file, not a change to it; rows that alter a detail build it
    // with Replaced from the sound text.
    std::string Bytes;
    // Needed because an empty file and a missing one are different cases: the marker of an
    // unfinished new shop is a row with empty Bytes that must be written.
    bool Remove = false;
    // Also decides the expected count line and exit code, by whether it holds ": error: ".
    std::string Expected;  // the one fault line, from "shop/"; empty for none
};

// GoogleTest finds this function through the namespace of its argument, so it has to stay in the
// same namespace as FaultCase. Without it a failing row would be printed as the raw bytes of the
// struct.
void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.Name;
}

// The sound database with invoice 1002's three ropes at `price`, its line total and both of
// its totals `total`.
std::string WithRopeAt(const std::string& price, const std::string& total) {
    // WithRopeAt("0.015", "0.04") gives 3 ropes at 0.015 with 0.04 as line total and both totals,
    // and no tax. Changing them together keeps the sums in agreement, so the line total against
    // quantity times price is the one thing left to be warned of. The first Item must spell the
    // line exactly as Invoice1002 has it, or there is nothing to replace.
    return Invoice1001 +
           Replaced(Invoice1002, Item("3", "ROPE", "0.40", "1.20", "1.20", "0.00", "$ 1.20", "END"),
                    Item("3", "ROPE", price, total, total, "0.00", "$ " + total, "END"));
}

// Adds the table's rows to the plain fixture by inheritance, so the TEST_F tests on ShopCheck stay
// without a parameter while the TEST_P below runs once for each row.
class ShopFaults : public ShopCheck, public ::testing::WithParamInterface<FaultCase> {};

// Applies one row to the sound shop, runs the check, and compares output, exit code and files. The
// expected count line and exit code are derived from the row's fault line, so a row cannot
// contradict itself.
TEST_P(ShopFaults, EachIsNamedAtItsFileAndLine) {
    const FaultCase& c = GetParam();
    auto files = GoodShop();
    // Taken out of the map, the file is never written. The other branch replaces a file or adds
    // one the sound shop does not have, such as archive/1005.pdf.
    if (c.Remove)
        files.erase(c.File);
    else
        files[c.File] = c.Bytes;
    WriteShop(files);

    const CheckRun run = RunCheck();
    // The colons and blanks belong to the search, so the word "error" inside a message does not
    // count. An empty Expected holds no such text and so comes out as no error, which gives the
    // exit code 0 that a shop without faults needs.
    const bool error = c.Expected.find(": error: ") != std::string::npos;
    // The whole output must match, so a second fault caused by the same change fails the row. For
    // the missing win_f4.pas it is the fault line followed by "1 error, 0 warnings"; a count of
    // one takes the singular, none takes the plural.
    EXPECT_EQ(run.Out, c.Expected.empty()
                           ? "no faults found\n"
                           : c.Expected + "\n" +
                                 (error ? "1 error, 0 warnings\n" : "0 errors, 1 warning\n"));
    EXPECT_EQ(run.Code, error ? 1 : 0);
    // The map holds the row's change already, so the faulty file is compared too: the check must
    // name a fault and not mend it.
    for (const auto& [name, bytes] : files) EXPECT_EQ(TempShop::ReadFile(name), bytes) << name;
}

INSTANTIATE_TEST_SUITE_P(
    Check, ShopFaults,
    ::testing::Values(
        FaultCase{"MissingFile", "win_f4.pas", "", true,
                  "shop/win_f4.pas: error: the file is missing"},
        FaultCase{"CustomerCutShort", "win_f1.pas", Customers + "D400\r\nCorner Shop\r\n", false,
                  "shop/win_f1.pas:16: error: a record cut short at the end of the file: 2 of "
                  "its 5 lines"},
        FaultCase{"ProductCutShort", "win_f3.pas", Products + "NAIL\r\n", false,
                  "shop/win_f3.pas:9: error: a record cut short at the end of the file: 1 of its "
                  "4 lines"},
        FaultCase{"BlankLinesAfterTheLastRecord", "win_f3.pas", Products + "\r\n", false,
                  "shop/win_f3.pas:9: error: blank lines after the last record, which the program "
                  "reads as a record of empty fields"},
        FaultCase{"EmptyAccountNumber", "win_f1.pas", Replaced(Customers, "C300", ""), false,
                  "shop/win_f1.pas:11: error: an empty account number"},
        FaultCase{"RepeatedAccountNumber", "win_f1.pas", Replaced(Customers, "C300", "A100"), false,
                  "shop/win_f1.pas:11: error: account number \"A100\" repeated (first at line 1): "
                  "this record can never be found"},
        FaultCase{"RepeatedProductCode", "win_f3.pas", Replaced(Products, "ROPE", "HAM"), false,
                  "shop/win_f3.pas:5: error: product code \"HAM\" repeated (first at line 1): "
                  "this record can never be found"},
        FaultCase{"TaxRateNotANumber", "win_f5.pas", "8.25%\r\n", false,
                  "shop/win_f5.pas:1: error: the tax rate \"8.25%\" is not a number the program "
                  "would take (it would tax at 0)"},
        FaultCase{"TaxRateAPercentage", "win_f5.pas", "8.25\r\n", false,
                  "shop/win_f5.pas:1: error: the tax rate \"8.25\" is outside 0 to below 1: it is "
                  "taken as a multiplier (0.0825 for 8.25 %)"},
        FaultCase{"TaxRateOne", "win_f5.pas", "1\r\n", false,
                  "shop/win_f5.pas:1: error: the tax rate \"1\" is outside 0 to below 1: it is "
                  "taken as a multiplier (0.0825 for 8.25 %)"},
        FaultCase{"TaxRateNegative", "win_f5.pas", "-0.05\r\n", false,
                  "shop/win_f5.pas:1: error: the tax rate \"-0.05\" is outside 0 to below 1: it "
                  "is taken as a multiplier (0.0825 for 8.25 %)"},
        FaultCase{"TaxRateZero", "win_f5.pas", "0\r\n", false, ""},
        FaultCase{"NextNumberNotANumber", "win_f2.pas", "10O3\r\n", false,
                  "shop/win_f2.pas:1: error: the next invoice number \"10O3\" is not a plain run "
                  "of digits: posting would write it as it stands, with no kept copy, and the "
                  "number after it would be 1"},
        FaultCase{"NextNumberInHexadecimal", "win_f2.pas", "$3EB\r\n", false,
                  "shop/win_f2.pas:1: error: the next invoice number \"$3EB\" is not a plain run "
                  "of digits: posting would write it as it stands, with no kept copy, and the "
                  "number after it would be 1004"},
        FaultCase{"NextNumberWithASign", "win_f2.pas", "+1003\r\n", false,
                  "shop/win_f2.pas:1: error: the next invoice number \"+1003\" is not a plain "
                  "run of digits: posting would write it as it stands, with no kept copy, and the "
                  "number after it would be 1004"},
        FaultCase{"NextNumberEmpty", "win_f2.pas", "\r\n", false,
                  "shop/win_f2.pas:1: error: the next invoice number \"\" is not a plain run of "
                  "digits: posting would write it as it stands, with no kept copy, and the "
                  "number after it would be 1"},
        // Blanks around the next number are not part of it.
        FaultCase{"NextNumberWithBlanksAround", "win_f2.pas", " 1003 \r\n", false, ""},
        FaultCase{"NextNumberNotAboveThePosted", "win_f2.pas", "1002\r\n", false,
                  "shop/win_f2.pas:1: error: the next invoice number 1002 is not above every "
                  "posted number (1002 at win_f6.pas:8): the next posting would repeat a number"},
        FaultCase{"LinesBeforeTheFirstMarker", "win_f6.pas", "stray\r\n" + Database, false,
                  "shop/win_f6.pas:1: error: 1 line before the first * marker belongs to no "
                  "invoice"},
        FaultCase{"ItemLineNotNineColumns", "win_f6.pas",
                  Replaced(Database, Right("Thing", 55) + Right("12.50", 15),
                           Right("Thing", 55) + Right("12.50", 16)),
                  false,
                  "shop/win_f6.pas:6: error: an item line that does not read as nine columns "
                  "(posting writes 165 characters)"},
        FaultCase{"LineLongerThanAnyTheProgramWrites", "win_f6.pas",
                  Replaced(Database, "PO-1", std::string(600, 'P')), false,
                  "shop/win_f6.pas:5: error: a line of 600 characters, longer than any the "
                  "program writes (165): only its first 512 are read"},
        FaultCase{"RepeatedInvoiceNumber", "win_f6.pas",
                  Invoice1001 + Replaced(Invoice1002, "*1002", "*1001"), false,
                  "shop/win_f6.pas:8: error: invoice number \"1001\" repeated (first at line 1)"},
        FaultCase{"ControlCharacterInAField", "win_f1.pas",
                  Replaced(Customers, "Maple Leaf", "Maple\tLeaf"), false,
                  "shop/win_f1.pas:7: error: a control character (code 9) inside a field"},
        FaultCase{"LoneCrInAField", "win_f5.pas", "0.0825\r\nnote\rmore\r\n", false,
                  "shop/win_f5.pas:2: error: a lone CR inside a field: the program takes it for a "
                  "line end"},
        // A file of lines that end in LF or CR alone is read as it is; only a line that ends
        // otherwise than most of them is named, once.
        FaultCase{"OneLineEndThroughout", "win_f1.pas", LineEnds(Customers, "\r"), false, ""},
        FaultCase{
            "OtherLineEndsInAnLfFile", "win_f1.pas",
            Replaced(LineEnds(Customers, "\n"), "B200\nMaple Leaf\n", "B200\r\nMaple Leaf\r\n"),
            false,
            "shop/win_f1.pas:6: warning: the line ends in CR LF, unlike most of the file's "
            "lines, which end in LF (the program reads both)"},
        FaultCase{"LoneCrInAnLfFile", "win_f5.pas", "0.0825\nnote\rmore\n", false,
                  "shop/win_f5.pas:2: warning: the line ends in CR, unlike most of the file's "
                  "lines, which end in LF (the program reads both)"},
        FaultCase{"CtrlZBeforeTheEnd", "win_f3.pas", Replaced(Products, "ROPE", "\x1aROPE"), false,
                  "shop/win_f3.pas:5: error: a Ctrl-Z before the end of the file: the program "
                  "reads nothing after it"},
        // The database's bytes are looked at as its reader reads them.
        FaultCase{"ControlCharacterInTheDatabase", "win_f6.pas",
                  Replaced(Database, "PO-1", "PO\x01-1"), false,
                  "shop/win_f6.pas:5: error: a control character (code 1) inside a field"},
        FaultCase{"LoneLfInTheDatabase", "win_f6.pas", Replaced(Database, "PO-1\r\n", "PO-1\n"),
                  false,
                  "shop/win_f6.pas:5: error: a lone LF inside a field: the program takes it for a "
                  "line end"},
        FaultCase{"CtrlZBeforeTheEndOfTheDatabase", "win_f6.pas",
                  Invoice1001 + "\x1a" + Invoice1002, false,
                  "shop/win_f6.pas:8: error: a Ctrl-Z before the end of the file: the program "
                  "reads nothing after it"},
        FaultCase{"DatabaseLastLineWithoutLineEnd", "win_f6.pas",
                  Database.substr(0, Database.size() - 2), false,
                  "shop/win_f6.pas:13: warning: the last line has no line end"},
        FaultCase{"RecordWithoutEnd", "win_f6.pas",
                  Replaced(Invoice1001, "  END\r\n", "     \r\n") + Invoice1002, false,
                  "shop/win_f6.pas:1: warning: invoice 1001 has no END on a last item line (an "
                  "entry ended by Cancel and then posted leaves one)"},
        FaultCase{"PriceReadsAsZero", "win_f3.pas", Replaced(Products, "0.40", "forty"), false,
                  "shop/win_f3.pas:7: warning: the price \"forty\" reads as 0"},
        FaultCase{"TaxableNeitherYesNorNo", "win_f3.pas", Replaced(Products, "YES", "yes"), false,
                  "shop/win_f3.pas:4: warning: taxable is \"yes\", neither \"YES\" nor \"NO\": "
                  "the entry takes the product as untaxed"},
        FaultCase{"LineTotalNotQuantityTimesPrice", "win_f6.pas",
                  Invoice1001 + Replaced(Invoice1002, Right("0.40", 15), Right("0.41", 15)), false,
                  "shop/win_f6.pas:13: warning: the line total 1.20 differs from 3 x 0.41 = 1.23"},
        // 3 x 0.015 is 0.045 exactly: binary rounding once wrote 0.04, which is kept; a cent
        // off anywhere else, or two cents off the half, is not.
        FaultCase{"LineTotalOnAHalfCentACentLow", "win_f6.pas", WithRopeAt("0.015", "0.04"), false,
                  ""},
        FaultCase{"LineTotalOffTheHalfCentACentLow", "win_f6.pas", WithRopeAt("0.0151", "0.04"),
                  false,
                  "shop/win_f6.pas:13: warning: the line total 0.04 differs from 3 x 0.0151 = "
                  "0.05"},
        FaultCase{"LineTotalOnAHalfCentTwoCentsLow", "win_f6.pas", WithRopeAt("0.015", "0.03"),
                  false,
                  "shop/win_f6.pas:13: warning: the line total 0.03 differs from 3 x 0.015 = "
                  "0.05"},
        // Both read as the entry and the report read them: as no quantity, and as no price.
        FaultCase{
            "QuantityWithDecimals", "win_f6.pas",
            Invoice1001 + Replaced(Invoice1002, Right("3", 15), Right("3.00", 15)), false,
            "shop/win_f6.pas:13: warning: the line total 1.20 differs from 3.00 x 0.40 = 0.00"},
        FaultCase{
            "PriceAfterADollar", "win_f6.pas",
            Invoice1001 + Replaced(Invoice1002, Right("0.40", 15), Right("$ 0.40", 15)), false,
            "shop/win_f6.pas:13: warning: the line total 1.20 differs from 3 x $ 0.40 = 0.00"},
        // Read as 3 when it was posted; a warning of its own, and no arithmetic one.
        FaultCase{"QuantityInTheHexadecimalForm", "win_f6.pas",
                  Invoice1001 + Replaced(Invoice1002, Right("3", 15), Right("$3", 15)), false,
                  "shop/win_f6.pas:13: warning: the quantity \"$3\" is in the \"$\" "
                  "hexadecimal form, which the program no longer reads as a quantity"},
        FaultCase{"GrandTotalNotTheLinesSum", "win_f6.pas",
                  Invoice1001 + Replaced(Invoice1002, "$ 1.20", "$ 1.30"), false,
                  "shop/win_f6.pas:13: warning: the grand total $ 1.30 differs from the line "
                  "totals plus their taxes, 1.20"},
        FaultCase{"GapInTheNumbers", "win_f6.pas",
                  Replaced(Invoice1001, "*1001", "*999") + Invoice1002, false,
                  "shop/win_f6.pas:8: warning: a gap in the posted numbers: 1000 to 1001 missing "
                  "before 1002"},
        FaultCase{"AccountNotOnFile", "win_f6.pas",
                  Invoice1001 + Replaced(Invoice1002, "B200", "Z900"), false,
                  "shop/win_f6.pas:9: warning: account \"Z900\" is not on file (1 posted "
                  "invoice)"},
        FaultCase{"LastLineWithoutLineEnd", "win_f5.pas", "0.0825", false,
                  "shop/win_f5.pas:1: warning: the last line has no line end"},
        FaultCase{"LogoMissing", "mylogo.bmp", "", true,
                  "shop/mylogo.bmp: warning: the file is missing: the page has no logo"},
        FaultCase{"RecordNumberWithABlankAfter", "win_f6.pas",
                  Invoice1001 + Replaced(Invoice1002, "*1002", "*1002 "), false,
                  "shop/win_f6.pas:8: error: the invoice number \"1002 \" is not a plain run of "
                  "digits: no kept copy can be named by it"},
        FaultCase{"RecordNumberWithABlankBefore", "win_f6.pas",
                  Invoice1001 + Replaced(Invoice1002, "*1002", "* 1002"), false,
                  "shop/win_f6.pas:8: error: the invoice number \" 1002\" is not a plain run of "
                  "digits: no kept copy can be named by it"},
        FaultCase{"RecordNumberNegative", "win_f6.pas",
                  Invoice1001 + Replaced(Invoice1002, "*1002", "*-1004"), false,
                  "shop/win_f6.pas:8: error: the invoice number \"-1004\" is not a plain run of "
                  "digits: no kept copy can be named by it"},
        FaultCase{"RecordNumberInHexadecimal", "win_f6.pas",
                  Invoice1001 + Replaced(Invoice1002, "*1002", "*$3EA"), false,
                  "shop/win_f6.pas:8: error: the invoice number \"$3EA\" is not a plain run of "
                  "digits: no kept copy can be named by it"},
        FaultCase{"RecordNumberOfLetters", "win_f6.pas",
                  Invoice1001 + Replaced(Invoice1002, "*1002", "*ABC"), false,
                  "shop/win_f6.pas:8: error: the invoice number \"ABC\" is not a plain run of "
                  "digits: no kept copy can be named by it"},
        FaultCase{"NewShopMarkerLeft", ".tallywick-new-shop", "", false,
                  "shop/.tallywick-new-shop: warning: the marker of a new shop that was not "
                  "finished: the next start offers to finish it"},
        FaultCase{"BackupsNotAFolder", "backups", "x", false,
                  "shop/backups: error: not a folder: the program cannot keep the backups there "
                  "(it must be a folder, or a link to one)"},
        FaultCase{"ArchiveNotAFolder", "archive", "", false,
                  "shop/archive: error: not a folder: the program cannot keep the copies of "
                  "posted invoices there (it must be a folder, or a link to one)"},
        // Kept from 1001 on, so 1002 should have its copy.
        FaultCase{"KeptCopyMissing", "archive/1001.pdf", "%PDF", false,
                  "shop/win_f6.pas:8: warning: invoice 1002 has no kept copy (archive/1002.pdf), "
                  "though an invoice posted before it has one"},
        FaultCase{"CopiesKeptOnlyLater", "archive/1002.pdf", "%PDF", false, ""},
        FaultCase{"ScratchFileInTheArchive", "archive/1002.pdf.new-4711", "%PDF", false,
                  "shop/archive/1002.pdf.new-4711: warning: not the kept copy of a posted invoice "
                  "(a scratch file left by a posting that was cut off, or a file put there)"},
        FaultCase{"CopyOfNoPostedInvoice", "archive/1005.pdf", "%PDF", false,
                  "shop/archive/1005.pdf: warning: not the kept copy of a posted invoice (the "
                  "database holds no invoice of this number)"},
        FaultCase{"Utf8InACustomer", "win_f1.pas",
                  Replaced(Customers, "Maple Leaf", "Caf\xc3\xa9 M\xc3\xbcller"), false,
                  "shop/win_f1.pas:7: warning: UTF-8 text in a field (the bytes C3 A9 are one "
                  "character in UTF-8; the files are Latin-1, so the program shows them as 2), 1 "
                  "line in all: convert the file with iconv -f UTF-8 -t LATIN1"},
        FaultCase{"Utf8InProducts", "win_f3.pas",
                  Replaced(Replaced(Products, "Hammer", "\xe2\x80\x9cHammer\xe2\x80\x9d"), "Rope",
                           "Rope \xe2\x80\x93 1 m"),
                  false,
                  "shop/win_f3.pas:2: warning: UTF-8 text in a field (the bytes E2 80 9C are one "
                  "character in UTF-8; the files are Latin-1, so the program shows them as 3), 2 "
                  "lines in all: convert the file with iconv -f UTF-8 -t LATIN1"},
        FaultCase{"Utf8InTheDatabase", "win_f6.pas",
                  Replaced(Database, "PO-1",
                           "PO\xe2\x80\x9c"
                           "1"),
                  false,
                  "shop/win_f6.pas:5: warning: UTF-8 text in a field (the bytes E2 80 9C are one "
                  "character in UTF-8; the files are Latin-1, so the program shows them as 3), 1 "
                  "line in all: convert the file with iconv -f UTF-8 -t LATIN1"},
        // Latin-1 letters that make no UTF-8 sequence: "é", "ü", and "é©" would be one.
        FaultCase{"Latin1Letters", "win_f1.pas",
                  Replaced(Customers, "Maple Leaf", "Caf\xe9 M\xfcller \xc3 \xe2\x80 \xc0\xa9"),
                  false, ""},
        FaultCase{"LogoNotShown", "mylogo.bmp", "BM not a picture", false,
                  "shop/mylogo.bmp: warning: the logo is not a picture the program shows (a "
                  "bitmap of at most 8 bits a pixel, uncompressed, stored bottom-up)"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return info.param.Name; });

// Stands outside the table because a row can write or remove a file but not put a folder in its
// place.
TEST_F(ShopCheck, NotARegularFileIsAnError) {
    WriteShop(GoodShop());
    // The file has to go first, as a folder cannot be made under a name that is taken. Both calls
    // throw when they fail, which ends the test here.
    std::filesystem::remove("win_f4.pas");
    std::filesystem::create_directory("win_f4.pas");
    const CheckRun run = RunCheck();
    // The fault has no line number, since there is no text to count lines in, and the file is not
    // reported as missing besides.
    EXPECT_EQ(run.Out, "shop/win_f4.pas: error: not a regular file\n1 error, 0 warnings\n");
    EXPECT_EQ(run.Code, 1);
}

// The shop as an editor that writes LF or CR line ends leaves it, the database included.
TEST_F(ShopCheck, AShopWhoseLinesAllEndAloneHasNoFaults) {
    // Both turns write to the same directory. The second overwrites the files of the first, as the
    // names are the same, and starts from a fresh GoodShop, so the CR text is not made from the LF
    // text.
    for (const std::string end : {"\n", "\r"}) {
        auto files = GoodShop();
        // Taken by reference, so the new bytes land in the map that WriteShop is given.
        for (auto& [name, bytes] : files) {
            // The logo is binary: swapping bytes that happen to look like a line end could spoil
            // the picture, and the check would then warn that it is not one the program shows.
            if (name != "mylogo.bmp")
                bytes = LineEnds(bytes, end);
        }
        WriteShop(files);
        const CheckRun run = RunCheck();
        // A lone LF is an error in a database whose other lines end in CR LF, as the table shows;
        // used throughout, it is taken as the line end and draws nothing. The message spells out
        // LF or CR because the characters themselves would not be readable.
        EXPECT_EQ(run.Out, "no faults found\n") << (end == "\n" ? "LF" : "CR");
        EXPECT_EQ(run.Code, 0);
    }
}

}  // namespace
}  // namespace tw
