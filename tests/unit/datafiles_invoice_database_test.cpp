// The invoice database: a posted invoice byte for byte, and the reader that finds every
// record by its structure (marker line, four header lines, items up to the end mark, the
// next marker line or the end of the file).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "datafiles/InvoiceDatabase.h"
#include "datafiles/PostedInvoiceReader.h"
#include "support/RightJustified.h"
#include "support/SampleInvoice.h"
#include "support/ShopTest.h"

namespace tw {
namespace {

using InvoiceDatabaseTest = test::ShopTest;

// Checks win_f6.pas in both directions: the bytes that AppendInvoiceRecord and
// ClearInvoiceDatabase leave, and what PostedInvoiceReader makes of well-formed and damaged text.
// Each test first writes the file, then posts or reads. ItemLine and Header build the text of a
// record, ReadAll collects what the reader gives, and Outline shortens a record to one string for
// the tables of cases. Line numbers run through the tests: a whole header is the marker line and
// four more, so the first item stands five lines after its marker.
constexpr auto Right = test::RightJustified;

// One item line as posting writes it.
std::string ItemLine(std::string_view quantity, std::string_view code, std::string_view description,
                     std::string_view price, std::string_view total, std::string_view subtotal,
                     std::string_view tax, std::string_view grandTotal, std::string_view endMark) {
    // The widths add up to 15 + 15 + 55 + 5 * 15 + 5 = 165 characters before the line end. A text
    // longer than its column is not cut, so such a line comes out longer. On the line the total
    // stands before the subtotal and the tax.
    return Right(quantity, 15) + Right(code, 15) + Right(description, 55) + Right(price, 15) +
           Right(total, 15) + Right(subtotal, 15) + Right(tax, 15) + Right(grandTotal, 15) +
           Right(endMark, 5) + "\r\n";
}

// Every posted invoice, through the reader the program uses.
// The lines of a record, each as a value.
template <class Line>
std::vector<Line> AllOf(const LineList<Line>& lines) {
    // A plain vector can be compared with an expected one and printed on failure. A copied
    // PostedItemLine still views its text, so the invoice must outlive the result.
    return std::vector<Line>(lines.begin(), lines.end());
}

std::vector<PostedInvoice> ReadAll(Host& host) {
    std::vector<PostedInvoice> all;
    // The invoice is copied, so the result does not depend on what the reader does with its own
    // one for the next record.
    ReadPostedInvoices(host, [&all](const PostedInvoice& invoice) { all.push_back(invoice); });
    return all;
}

CurrentInvoice TwoItemInvoice() {
    return test::SampleInvoice()
        .Number("41")
        .Customer({"A1", "Acme Tools", "12", "1 Main St", "Springfield"})
        .InvoiceDate("03/05/94")
        .OrderDate("03/01/94")
        .PurchaseOrder("PO 7")
        .Subtotal("13.25")
        .GrandTotal("$ 14.34")
        .Items({{"3", "BOLT", "Hex bolt 10 mm", "0.25", "0.06", "0.75", ""},
                {"1", "GEAR", "Spur gear", "12.50", "1.03", "12.50", "END"}});
}

TEST_F(InvoiceDatabaseTest, PostingAnInvoiceOfTwoItemsAppendsItsRecord) {
    const std::string earlier =
        "*40\r\nB2\r\n03/04/94\r\n\r\n\r\n" +
        ItemLine("1", "NUT", "Hex nut", "0.10", "0.10", "0.10", "0.00", "$ 0.10", "END");
    Write("win_f6.pas", earlier);
    AppendInvoiceRecord(host, TwoItemInvoice());

    // Spelled out space by space and not with ItemLine, so that a wrong width in that helper
    // cannot hide a wrong width in the posting. The subtotal and the grand total of the whole
    // invoice are repeated on each item line.
    const std::string first = std::string(14, ' ') + "3" + std::string(11, ' ') + "BOLT" +
                              std::string(41, ' ') + "Hex bolt 10 mm" + std::string(11, ' ') +
                              "0.25" + std::string(11, ' ') + "0.75" + std::string(10, ' ') +
                              "13.25" + std::string(11, ' ') + "0.06" + std::string(8, ' ') +
                              "$ 14.34" + "     ";
    const std::string second = std::string(14, ' ') + "1" + std::string(11, ' ') + "GEAR" +
                               std::string(46, ' ') + "Spur gear" + std::string(10, ' ') + "12.50" +
                               std::string(10, ' ') + "12.50" + std::string(10, ' ') + "13.25" +
                               std::string(11, ' ') + "1.03" + std::string(8, ' ') + "$ 14.34" +
                               "  END";
    ASSERT_EQ(first.size(), 165u);
    ASSERT_EQ(second.size(), 165u);
    EXPECT_EQ(Read("win_f6.pas"), earlier + "*41\r\nA1\r\n03/05/94\r\n03/01/94\r\nPO 7\r\n" +
                                      first + "\r\n" + second + "\r\n");

    const std::vector<PostedInvoice> posted = ReadAll(host);
    ASSERT_EQ(posted.size(), 2u);
    PostedInvoice expected;
    expected.MarkerLine = 7;
    expected.InvoiceNumber = "41";
    expected.AccountNumber = "A1";
    expected.InvoiceDate = "03/05/94";
    expected.OrderDate = "03/01/94";
    expected.PurchaseOrder = "PO 7";
    // The two flags at the end tell whether the line has the posted width of 165 characters and
    // whether it carries the end mark.
    const std::vector<PostedItemLine> expectedItems = {
        {12, "3", "BOLT", "Hex bolt 10 mm", "0.25", "0.75", "13.25", "0.06", "$ 14.34", "", true,
         false},
        {13, "1", "GEAR", "Spur gear", "12.50", "12.50", "13.25", "1.03", "$ 14.34", "END", true,
         true},
    };
    expected.EndedWithEnd = true;
    EXPECT_EQ(AllOf(posted[1].Items), expectedItems);
    // With its items taken apart above, the rest of the record compares whole.
    PostedInvoice rest = posted[1];
    rest.Items = expected.Items;
    EXPECT_EQ(rest, expected);
}

// Taxes that lie exactly on half a cent, worked out as the entry does, are posted as the page
// shows them: rounded away from zero.
TEST_F(InvoiceDatabaseTest, AnExactHalfCentOfTaxIsPostedRoundedUp) {
    CurrentInvoice invoice;
    // The reset and the new item list come before the loop, so the totals gathered by the two
    // lines start from nothing.
    ResetForNewInvoice(invoice);
    StartNewItemList(invoice);
    invoice.InvoiceNumberText = "42";
    for (const auto& [rate, price] : {std::pair{"0.08875", "20.00"}, {"0.06", "10.25"}}) {
        invoice.TaxRate = ParseAmount(rate);
        invoice.QuantityText = "1";
        invoice.Quantity = 1;
        invoice.PriceText = price;
        invoice.Price = ParseAmount(price);
        invoice.ItemTaxable = true;
        // Works out the tax and the totals from the fields set above, so it has to run before the
        // line is appended.
        ApplyLineAmounts(invoice);
        AppendCurrentLine(invoice, "");
    }
    // Each line is rounded before the sum. Rounding only the sum would give 1.775 + 0.615 = 2.39,
    // a cent less than the item lines show.
    EXPECT_EQ(TaxTotalText(invoice.Amounts), "2.40");  // 1.775 and 0.615: 1.78 + 0.62
    Write("win_f6.pas", "");
    AppendInvoiceRecord(host, invoice);
    const std::vector<PostedInvoice> all = ReadAll(host);
    ASSERT_EQ(all.size(), 1u);
    ASSERT_EQ(all[0].Items.size(), 2u);
    EXPECT_EQ(all[0].Items[0].Tax, "1.78");
    EXPECT_EQ(all[0].Items[1].Tax, "0.62");
    // The first item line carries the final subtotal, 20.00 + 10.25, and not the 20.00 that stood
    // when it was entered: posting takes the totals from the invoice as it is at the end. With the
    // tax of 2.40 the grand total is 32.65.
    EXPECT_EQ(all[0].Items[0].Subtotal, "30.25");
    EXPECT_EQ(all[0].Items[0].GrandTotal, "$ 32.65");
}

TEST_F(InvoiceDatabaseTest, PostingWithoutItemsAndWithLongTexts) {
    // The reader takes Ctrl-Z as the end of the file, so a record posted after one would never be
    // read. The expected bytes show that posting writes over it.
    Write("win_f6.pas", "\x1a");
    CurrentInvoice invoice;
    invoice.InvoiceNumberText = "7";
    AppendInvoiceRecord(host, invoice);  // no items
    EXPECT_EQ(Read("win_f6.pas"), "*7\r\n\r\n\r\n\r\n\r\n");

    // A text longer than its column is written whole and pushes the others right; an empty
    // description is a column of spaces.
    Write("win_f6.pas", "");
    // The end mark is posted as each item has it, even where END stands on the first of two. The
    // subtotals stay 0.00 because they come from the invoice's amounts, which nothing has set
    // here.
    invoice.Items.Append({"1", "C", std::string(60, 'd'), "1.00", "0.00", "1.00", "END"});
    invoice.Items.Append({"2", "E", "", "1.00", "0.00", "2.00", ""});
    AppendInvoiceRecord(host, invoice);
    std::string bytes = Read("win_f6.pas");
    EXPECT_EQ(bytes, "*7\r\n\r\n\r\n\r\n\r\n" +
                         ItemLine("1", "C", std::string(60, 'd'), "1.00", "1.00", "0.00", "0.00",
                                  "$ 0.00", "END") +
                         ItemLine("2", "E", "", "1.00", "2.00", "0.00", "0.00", "$ 0.00", ""));
    // The description begins right after the quantity and code columns, 15 + 15 characters into
    // the line, with no padding before it.
    EXPECT_EQ(bytes.find(std::string(60, 'd')), std::string("*7\r\n\r\n\r\n\r\n\r\n").size() + 30);
}

TEST_F(InvoiceDatabaseTest, ClearingLeavesAnEmptyFile) {
    Write("win_f6.pas", "*1\r\nA1\r\n\r\n\r\n\r\n");
    ClearInvoiceDatabase(host);
    // The file must remain, though empty: posting to a missing database stops the program instead
    // of creating it.
    EXPECT_TRUE(Exists("win_f6.pas"));
    EXPECT_EQ(Read("win_f6.pas"), "");
    EXPECT_TRUE(ReadAll(host).empty());
    AppendInvoiceRecord(host, TwoItemInvoice());
    EXPECT_EQ(ReadAll(host).size(), 1u);
}

TEST_F(InvoiceDatabaseTest, AmountsThatFitTheirColumnsKeepTheItemLineAt165Characters) {
    // Both texts are exactly 15 characters, the width of an amount column; for the grand total the
    // "$ " counts as two of them. Each refusal below makes one argument 16 characters long and
    // leaves the others short, so each limit is tested alone.
    const std::string fifteen = "999999999999.99";
    const std::string grand = "$ 9999999999.99";
    EXPECT_TRUE(AmountsFitItemLine(fifteen, fifteen, fifteen, grand));
    EXPECT_FALSE(AmountsFitItemLine("1" + fifteen, "0.00", "0.00", "$ 0.00"));
    EXPECT_FALSE(AmountsFitItemLine("0.00", "1" + fifteen, "0.00", "$ 0.00"));
    EXPECT_FALSE(AmountsFitItemLine("0.00", "0.00", "1" + fifteen, "$ 0.00"));
    EXPECT_FALSE(AmountsFitItemLine("0.00", "0.00", "0.00", "$ 99999999999.99"));

    Write("win_f6.pas", "");
    CurrentInvoice invoice;
    invoice.Amounts.Subtotal = ParseAmount(fifteen);
    invoice.Amounts.GrandTotal = ParseAmount(grand.substr(2));
    invoice.Items = LineItemList();
    // The quantity and the code are ten characters, the description 50, and the amounts fill their
    // columns completely.
    invoice.Items.Append(
        {"2147483647", "ABCDEFGHIJ", std::string(50, 'd'), "9999999999", fifteen, fifteen, "END"});
    AppendInvoiceRecord(host, invoice);
    const std::string bytes = Read("win_f6.pas");
    // With no number, account, dates or purchase order, the header is the asterisk and five line
    // ends, 11 bytes.
    const std::size_t itemStart = std::string("*\r\n\r\n\r\n\r\n\r\n").size();
    EXPECT_EQ(bytes.size() - itemStart, 165u + 2u);
    EXPECT_EQ(bytes.substr(bytes.size() - 7), "  END\r\n");
}

// Ends a record, so lines after it up to the next marker belong to no invoice. BoltOpen below has
// no end mark and leaves the record open, so the lines after it are still items.
const std::string NutEnd =
    ItemLine("1", "NUT", "Hex nut", "0.10", "0.10", "0.10", "0.00", "$ 0.10", "END");
const std::string BoltOpen =
    ItemLine("3", "BOLT", "Hex bolt", "0.25", "0.75", "0.75", "0.06", "$ 0.81", "");

std::string Header(std::string number, std::string account, std::string date = "01/02/94",
                   std::string purchaseOrder = "") {
    // The order date is the same in each record, and Outline does not show it.
    return "*" + number + "\r\n" + account + "\r\n" + date + "\r\n01/01/94\r\n" + purchaseOrder +
           "\r\n";
}

// A record in short: its marker's line number, "*", number, account and date, a note when
// the file ends inside its header, then each item's line number and code, and END when its
// last item carries the end mark.
std::string Outline(const PostedInvoice& invoice) {
    std::string text = std::to_string(invoice.MarkerLine) + " *" + invoice.InvoiceNumber + "|" +
                       invoice.AccountNumber + "|" + invoice.InvoiceDate;
    if (invoice.HeaderLines != 4)
        text += " (" + std::to_string(invoice.HeaderLines) + " header lines)";
    // The code is a view and has to become a string before it can be joined with +. An item with
    // an empty code leaves just its line number and a space.
    for (const PostedItemLine& item : invoice.Items)
        text += " " + std::to_string(item.LineNumber) + " " + std::string(item.Code);
    if (invoice.EndedWithEnd)
        text += " END";
    return text;
}

std::vector<std::string> Outlines(Host& host) {
    std::vector<std::string> outlines;
    for (const PostedInvoice& invoice : ReadAll(host)) outlines.push_back(Outline(invoice));
    return outlines;
}

// Invoices holds one outline for each record the reader must give, in file order. Outlines do not
// show stray lines; those appear only through the line numbers of the records after them.
struct ReaderCase {
    std::string Name;
    std::string File;
    std::vector<std::string> Invoices;
};

TEST_F(InvoiceDatabaseTest, TheReaderFindsEveryRecordByItsStructure) {
    // Position decides before the asterisk does: the four lines after a marker are header lines
    // even if they begin with "*", while among the items such a line begins a new record, END or
    // not. A lone "*" that ends the file without a line end is no record, but "*\r\n" and "*12"
    // are, with no header lines. A header line cut off by the end of the file still counts, as
    // "03/0" does.
    const std::vector<ReaderCase> cases = {
        {"empty file", "", {}},
        {"only an asterisk", "*", {}},
        {"an asterisk ending the file after a record",
         Header("1", "A1") + NutEnd + "*",
         {"1 *1|A1|01/02/94 6 NUT END"}},
        {"an asterisk and a line end ending the file",
         Header("1", "A1") + NutEnd + "*\r\n",
         {"1 *1|A1|01/02/94 6 NUT END", "7 *|| (0 header lines)"}},
        {"an asterisk before a Ctrl-Z",
         Header("1", "A1") + NutEnd + "*\x1a*2\r\n",
         {"1 *1|A1|01/02/94 6 NUT END"}},
        {"one record",
         Header("1", "A1") + BoltOpen + NutEnd,
         {"1 *1|A1|01/02/94 6 BOLT 7 NUT END"}},
        {"a record without END is followed by another",
         Header("1", "A1") + BoltOpen + Header("2", "B2") + NutEnd,
         {"1 *1|A1|01/02/94 6 BOLT", "7 *2|B2|01/02/94 12 NUT END"}},
        {"a purchase order beginning with an asterisk",
         Header("1", "A1", "01/02/94", "*7") + NutEnd + Header("2", "B2", "01/03/94", "*") +
             BoltOpen,
         {"1 *1|A1|01/02/94 6 NUT END", "7 *2|B2|01/03/94 12 BOLT"}},
        {"header lines beginning with an asterisk are header lines",
         "*1\r\n*A1\r\n*date\r\n*order\r\n*po\r\n" + NutEnd,
         {"1 *1|*A1|*date 6 NUT END"}},
        {"a record without items",
         Header("1", "A1") + Header("2", "B2") + NutEnd,
         {"1 *1|A1|01/02/94", "6 *2|B2|01/02/94 11 NUT END"}},
        {"the last record without END runs to the end",
         Header("1", "A1") + BoltOpen + BoltOpen,
         {"1 *1|A1|01/02/94 6 BOLT 7 BOLT"}},
        {"lines between records are passed over",
         "stray\r\n\r\n" + Header("1", "A1") + NutEnd + "\r\nnoise\r\n" + Header("2", "B2") +
             NutEnd,
         {"3 *1|A1|01/02/94 8 NUT END", "11 *2|B2|01/02/94 16 NUT END"}},
        {"the number, the account and the date whole",
         Header("1234567890123456789", std::string(300, 'a'),
                "Wednesday, December 31, 2026, terms net 30 days") +
             NutEnd,
         {"1 *1234567890123456789|" + std::string(300, 'a') +
          "|Wednesday, December 31, 2026, terms net 30 days 6 NUT END"}},
        {"LF-only lines",
         "*1\nA1\n01/02/94\n\n\n" + NutEnd.substr(0, 165) + "\n",
         {"1 *1|A1|01/02/94 6 NUT END"}},
        {"CR-only lines",
         "*1\rA1\r01/02/94\r\r\r" + BoltOpen.substr(0, 165) + "\r" + NutEnd.substr(0, 165) + "\r",
         {"1 *1|A1|01/02/94 6 BOLT 7 NUT END"}},
        {"nothing after a Ctrl-Z",
         Header("1", "A1") + NutEnd + "\x1a" + Header("2", "B2"),
         {"1 *1|A1|01/02/94 6 NUT END"}},
        {"the file ends inside the header",
         Header("1", "A1") + NutEnd + "*2\r\nB2\r\n03/0",
         {"1 *1|A1|01/02/94 6 NUT END", "7 *2|B2|03/0 (2 header lines)"}},
        {"the file ends after the number", "*12", {"1 *12|| (0 header lines)"}},
    };
    for (const ReaderCase& c : cases) {
        Write("win_f6.pas", c.File);
        EXPECT_EQ(Outlines(host), c.Invoices) << c.Name;
    }
}

// The file is read in pieces of 64 KiB; a line may cross from one piece to the next
// anywhere, between its CR and LF too. A stray first line of every length up to two records
// puts each byte of the records, in both kinds of line end, at that crossing.
TEST_F(InvoiceDatabaseTest, LinesAcrossTheReadBufferReadAsAnyOther) {
    std::string records;
    std::vector<std::string> expected;
    // More than 128 KiB of records, so the text passes two crossings of the 64 KiB buffer.
    for (int i = 0; records.size() < 130 * 1024; ++i) {
        const std::string number = std::to_string(1000 + i);
        std::string record = Header(number, "A1", "03/05/94", "PO") + BoltOpen + NutEnd;
        if (i % 2 == 1) {
            std::erase(record, '\r');  // LF alone ends the lines
        }
        records += record;
        const int marker = 2 + 7 * i;
        expected.push_back(std::to_string(marker) + " *" + number + "|A1|03/05/94 " +
                           std::to_string(marker + 5) + " BOLT " + std::to_string(marker + 6) +
                           " NUT END");
    }
    // An empty first line keeps the line numbers the same as with a stray text of any length, so
    // this reading can serve as the reference for all the others. It is checked against the
    // outlines before it is used as such.
    Write("win_f6.pas", "\r\n" + records);
    ASSERT_EQ(Outlines(host), expected);
    const std::vector<PostedInvoice> whole = ReadAll(host);
    // Measured with CR LF, 2 * 369 = 738 bytes. The pair in the file is 7 bytes shorter because
    // one of its records has LF alone, so the sweep covers more than a whole pair.
    const std::size_t twoRecords =
        2 * (Header("1000", "A1", "03/05/94", "PO") + BoltOpen + NutEnd).size();
    for (std::size_t stray = 0; stray <= twoRecords; ++stray) {
        Write("win_f6.pas", std::string(stray, 's') + "\r\n" + records);
        ASSERT_EQ(ReadAll(host), whole) << "stray line of " << stray;
    }
}

TEST_F(InvoiceDatabaseTest, AnItemLineGivesItsNineColumnsWithoutTheirPadding) {
    struct LineCase {
        std::string Name;
        std::string Line;
        PostedItemLine Item;  // its texts view the case's literals
    };
    // Named because the expected item only views it; a temporary string would be gone before the
    // comparison.
    const std::string fiftyFiveDs(55, 'd');
    // Spaces on the left are padding and go, even those the description itself began with. Columns
    // are cut by position: with 56 characters of description, the last one falls into the price
    // column and each later column begins with the final digit of the one before. The end mark
    // counts only as "  END"; " END " gives the text "END " and leaves the record open.
    const std::vector<LineCase> cases = {
        {"as posted, inner and trailing spaces kept",
         ItemLine("12", "AB 12", "  Hex  bolt, zinc ", "0.25", "3.00", "3.00", "0.00", "$ 3.00",
                  "END"),
         {6, "12", "AB 12", "Hex  bolt, zinc ", "0.25", "3.00", "3.00", "0.00", "$ 3.00", "END",
          true, true}},
        {"an empty description and no end mark",
         ItemLine("2", "E", "", "1.00", "2.00", "2.00", "0.00", "$ 2.00", ""),
         {6, "2", "E", "", "1.00", "2.00", "2.00", "0.00", "$ 2.00", "", true, false}},
        {"a short line", "  5\r\n", {6, "5", "", "", "", "", "", "", "", "", false, false}},
        {"an empty line", "\r\n", {6, "", "", "", "", "", "", "", "", "", false, false}},
        {"a description one character too long pushes the columns after it",
         ItemLine("1", "C", std::string(56, 'd'), "1.00", "1.00", "1.00", "0.00", "$ 1.00", "END"),
         {6, "1", "C", fiftyFiveDs, "d           1.0", "0           1.0", "0           1.0",
          "0           0.0", "0         $ 1.0", "0  EN", false, false}},
        {"an end mark not right-justified",
         ItemLine("1", "C", "D", "1.00", "1.00", "1.00", "0.00", "$ 1.00", "").substr(0, 160) +
             " END \r\n",
         {6, "1", "C", "D", "1.00", "1.00", "1.00", "0.00", "$ 1.00", "END ", true, false}},
    };
    for (const LineCase& c : cases) {
        Write("win_f6.pas", Header("1", "A1") + c.Line);
        const std::vector<PostedInvoice> posted = ReadAll(host);
        ASSERT_EQ(posted.size(), 1u) << c.Name;
        ASSERT_EQ(posted[0].Items.size(), 1u) << c.Name;
        EXPECT_EQ(posted[0].Items[0], c.Item) << c.Name;
        EXPECT_EQ(posted[0].EndedWithEnd, c.Item.HasEndMark) << c.Name;
    }
}

TEST_F(InvoiceDatabaseTest, LinesThatBelongToNoInvoiceAreGivenWithTheirNumbers) {
    Write("win_f6.pas", "stray\r\n\r\n" + Header("1", "A1", "01/02/94", "PO 9") + NutEnd +
                            "noise\r\n\r\n" + Header("2", "B2") + BoltOpen + "a loose line\r\n" +
                            Header("3", "C3") + NutEnd);
    // Opened by hand because the lines before the first marker are asked of the reader itself,
    // which ReadPostedInvoices does not hand out.
    DataFileReader file(host);
    file.OpenForReading("win_f6.pas");
    PostedInvoiceReader reader(file);
    PostedInvoice invoice;
    // The search for the first marker happens in this call, so the stray lines before it are asked
    // for only afterwards.
    ASSERT_TRUE(reader.Next(invoice));
    EXPECT_EQ(AllOf(reader.LinesBeforeFirstMarker()),
              (std::vector<NumberedLine>{{1, "stray"}, {2, ""}}));
    EXPECT_EQ(invoice.MarkerLine, 3);
    EXPECT_EQ(invoice.OrderDate, "01/01/94");
    EXPECT_EQ(invoice.PurchaseOrder, "PO 9");
    EXPECT_EQ(AllOf(invoice.LinesAfter), (std::vector<NumberedLine>{{9, "noise"}, {10, ""}}));
    // Without an end mark the items run on to the next marker line.
    ASSERT_TRUE(reader.Next(invoice));
    // The loose line is shorter than the 15 characters of the quantity column, so its code is
    // empty and the outline ends in "17 ".
    EXPECT_EQ(Outline(invoice), "11 *2|B2|01/02/94 16 BOLT 17 ");
    // The same invoice object held two such lines after the first call; Next must clear what the
    // previous record left.
    EXPECT_TRUE(invoice.LinesAfter.empty());
    ASSERT_TRUE(reader.Next(invoice));
    EXPECT_EQ(Outline(invoice), "18 *3|C3|01/02/94 23 NUT END");
    EXPECT_FALSE(reader.Next(invoice));
    file.Close();

    Write("win_f6.pas", "no marker\r\nat all");
    file.OpenForReading("win_f6.pas");
    // A new reader for the reopened file, so the line numbers start again at 1. Although Next
    // finds no record, the lines it passed are still given, the last one without a line end
    // included.
    PostedInvoiceReader none(file);
    EXPECT_FALSE(none.Next(invoice));
    EXPECT_EQ(AllOf(none.LinesBeforeFirstMarker()),
              (std::vector<NumberedLine>{{1, "no marker"}, {2, "at all"}}));
    file.Close();
}

}  // namespace
}  // namespace tw
