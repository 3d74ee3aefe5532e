// The invoice report's layout as drawn: the title, each customer's block with its headings
// and rule, the rows of its posted invoices, and the customer file's rules for which blocks
// there are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/FakeHost.h"
#include "support/ReportFixtures.h"
#include "support/TempShop.h"

namespace tw::test {
namespace {

using Lines = std::vector<std::string>;

// Pages tall enough for everything, and the foot of such a one-page report.
constexpr int TallPage = 100000;
// Written the way TextLines gives a text in these tests: its x position, an equals sign, then the
// text. The foot is drawn right-aligned, so its x of 620 is the right edge of the words and not
// their start.
const std::string TallPageFoot = "620=Page 1 of 1";

// The shop is declared ahead of the host, so it is made first and destroyed last; the host never
// outlives the folder its files are in. Keep that order when adding members.
class ReportLayoutTest : public ::testing::Test {
protected:
    TempShop shop;
    fake::FakeHost host;

    // The report on one page tall enough for everything.
    std::vector<std::string> DrawOnePage(const std::string& customers,
                                         const std::string& database) {
        // Both files must be in place before DrawReport runs, since it takes only the host and the
        // pages and finds the customers and the invoices in these files by name.
        TempShop::WriteFile("win_f1.pas", customers);
        TempShop::WriteFile("win_f6.pas", database);
        RecordedPages pages(TallPage);
        DrawReport(host, pages);
        EXPECT_FALSE(pages.Open());
        EXPECT_EQ(pages.Pages().size(), 1u);
        // The size check above records a failure but lets the code go on, and front() of an empty
        // vector is undefined. The empty answer makes the caller's comparison fail instead of
        // crashing the test program.
        return pages.Pages().empty() ? std::vector<std::string>{} : pages.Pages().front();
    }
};

// Appends the drawing of one customer's block without its rows. y is the height of the account
// line and the rest hangs from it, downwards being negative: with y = -50 the company stands at
// -65, the headings at -100 and the rule at -121. Each heading's room ends 5 short of the next
// heading, as INV does with 40 + 45 = 85 before QUAN at 90. A column moved here needs its
// neighbour's room changed too.
void AddBlock(std::vector<std::string>& ops, int y, const std::string& account,
              const std::string& company) {
    // The comma and the trailing blank are part of the piece, so that "text 40" + at reads "text
    // 40,-50 " as the recording surface writes it.
    const std::string at = "," + std::to_string(y) + " ";
    const std::string companyAt = "," + std::to_string(y - 15) + " ";
    const std::string headingsAt = "," + std::to_string(y - 50) + " ";
    // Just below the headings' 20-high cells.
    const std::string rule = std::to_string(y - 71);
    // The values start a blank past their labels, which reach 140 (room: up to 630).
    ops.insert(ops.end(), {
                              "text 40" + at + "\"Account No.:\" room 105",
                              "text 145" + at + "\"" + account + "\" room 495",
                              "text 40" + companyAt + "\"    Company:\" room 106",
                              "text 146" + companyAt + "\"" + company + "\" room 494",
                              "text 40" + headingsAt + "\"INV\" room 45",
                              "text 90" + headingsAt + "\"QUAN\" room 55",
                              "text 150" + headingsAt + "\"CODE\" room 70",
                              "text 225" + headingsAt + "\"DESCRIPTION\" room 210",
                              "text 440" + headingsAt + "\"TAX\" room 50",
                              "text 495" + headingsAt + "\"TOTAL\" room 75",
                              "text 575" + headingsAt + "\"DATE\" room 65",
                              "line 40," + rule + " 620," + rule,
                          });
}

// What a page draws before its first block. The "save" here is paired with the "restore" in
// AddPageEnd, so expected pages need both. The last font set is the one the blocks use: AddBlock
// expects no font change of its own, and a report that set the font again for each block would
// fail the comparison.
std::vector<std::string> PageStart() {
    return {"save",
            "mapping",
            "align left",
            "background transparent",
            "font 30/800/34/ttype",
            "text 20,-20 \"INVOICE  REPORT\" room 620",
            "font 20/600/34/ttype"};
}

// The foot "Page N of M", right-aligned at 620 with its cell's foot on the page's bottom
// edge, then the page's state put back.
void AddPageEnd(std::vector<std::string>& ops, int pageHeight, const std::string& pageOf) {
    // The y is the top of a 20-high cell: on a page of 100000 it is -99980, which puts the cell's
    // foot at -100000. The room of 580 runs leftwards from 620 to 40, the left edge of the blocks.
    // Alignment and font are put back before the restore, and the comparison holds the report to
    // that order.
    ops.insert(ops.end(),
               {"align right",
                "text 620," + std::to_string(20 - pageHeight) + " \"Page " + pageOf + "\" room 580",
                "align left", "font default", "restore"});
}

// A block without rows still takes its full height: the first row would stand 76 below the account
// line, and the next block starts 60 below that, so 76 + 60 = 136 and the blocks stand at -50,
// -186 and -322.
TEST_F(ReportLayoutTest, EmptyDatabaseGivesEveryCustomerItsBlock136Apart) {
    std::vector<std::string> expected = PageStart();
    AddBlock(expected, -50, "A100", "Acme Tools");
    AddBlock(expected, -186, "B200", "Bolt & Nut");
    AddBlock(expected, -322, "C300", "Cogs Inc");
    AddPageEnd(expected, TallPage, "1 of 1");
    EXPECT_EQ(
        DrawOnePage(CustomerLines("A100", "Acme Tools") + CustomerLines("B200", "Bolt & Nut") +
                        CustomerLines("C300", "Cogs Inc"),
                    ""),
        expected);
}

// The first row is 76 below the account line at -50, and each row takes 15. After two rows the
// next free row is at -156, and the next block starts 60 below it, at -216. The invoice number and
// date are repeated on each item's row. The fixture's item gives the total before the tax, while
// the row draws the tax at 440 and the total at 495, so "3.00", "0.25" in the record come out the
// other way round.
TEST_F(ReportLayoutTest, OneInvoiceOfTwoItemsGivesRowsAt126And141AndTheNextBlockAt216) {
    std::vector<std::string> expected = PageStart();
    AddBlock(expected, -50, "A100", "Acme Tools");
    expected.insert(expected.end(), {
                                        "text 45,-126 \"1001\" room 50",
                                        "text 100,-126 \"3\" room 45",
                                        "text 150,-126 \"W1\" room 75",
                                        "text 230,-126 \"Wing nut\" room 205",
                                        "text 440,-126 \"0.25\" room 50",
                                        "text 495,-126 \"3.00\" room 75",
                                        "text 575,-126 \"03/05/94\" room 65 at 92%",
                                        "text 45,-141 \"1001\" room 50",
                                        "text 100,-141 \"12\" room 45",
                                        "text 150,-141 \"B2\" room 75",
                                        "text 230,-141 \"Bolt\" room 205",
                                        "text 440,-141 \"0.00\" room 50",
                                        "text 495,-141 \"6.00\" room 75",
                                        "text 575,-141 \"03/05/94\" room 65 at 92%",
                                    });
    AddBlock(expected, -216, "B200", "Bolt & Nut");
    AddPageEnd(expected, TallPage, "1 of 1");
    EXPECT_EQ(DrawOnePage(CustomerLines("A100", "Acme Tools") + CustomerLines("B200", "Bolt & Nut"),
                          InvoiceRecord("1001", "A100",
                                        {{"3", "W1", "Wing nut", "3.00", "0.25", ""},
                                         {"12", "B2", "Bolt", "6.00", "0.00", ""}})),
              expected);
}

TEST_F(ReportLayoutTest, InvoicesListedUnderEveryCustomerOfTheirAccountThenTheAccountsNotOnFile) {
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
    // Invoice 1006 was posted last but belongs to A100, so its two items follow 1001 here, past
    // the other accounts' invoices. The same rows are expected under both A100 blocks: listing an
    // invoice once does not use it up.
    const Lines a100Rows = {
        RowLine("1001", "1", "X", "First", "0.00", "1.00", "03/05/94"),
        RowLine("1006", "6", "X", "Sixth", "0.00", "6.00", "03/05/94"),
        RowLine("1006", "7", "Y", "Seventh", "0.00", "7.00", "03/05/94"),
    };
    // These lines carry the x position and the text only, so this test checks order and grouping;
    // the heights are left to the tests that compare the whole drawing.
    Lines expected = {"20=INVOICE  REPORT", AccountLine("A100"), CompanyLine("Acme"), Headings};
    expected.insert(expected.end(), a100Rows.begin(), a100Rows.end());
    // The second A100 block keeps its own company name from its own customer record, though its
    // rows are those of the first.
    expected.insert(expected.end(), {AccountLine("B200"), CompanyLine("Bolt"), Headings,
                                     RowLine("1003", "3", "X", "Third", "0.00", "3.00", "03/05/94"),
                                     AccountLine("A100"), CompanyLine("Acme again"), Headings});
    expected.insert(expected.end(), a100Rows.begin(), a100Rows.end());
    // C300 has no invoices and still gets its headings. After the last customer come the accounts
    // left over, by first posting: Z900 with 1002, a100 with 1004, "A100 " with 1005. Account
    // numbers are compared exactly, so neither the case nor the trailing blank is smoothed away.
    expected.insert(expected.end(),
                    {AccountLine("C300"), CompanyLine("Cogs"), Headings, AccountLine("Z900"),
                     CompanyLine("(not on file)"), Headings,
                     RowLine("1002", "2", "X", "Gone", "0.00", "2.00", "03/05/94"),
                     AccountLine("a100"), CompanyLine("(not on file)"), Headings,
                     RowLine("1004", "4", "X", "Lower", "0.00", "4.00", "03/05/94"),
                     AccountLine("A100 "), CompanyLine("(not on file)"), Headings,
                     RowLine("1005", "5", "X", "Blank", "0.00", "5.00", "03/05/94"), TallPageFoot});
    EXPECT_EQ(TextLines(DrawOnePage(CustomerLines("A100", "Acme") + CustomerLines("B200", "Bolt") +
                                        CustomerLines("A100", "Acme again") +
                                        CustomerLines("C300", "Cogs"),
                                    database)),
              expected);
}

// Name becomes part of the test's name, so it must be unique within the suite and hold only
// letters, digits and underscores.
struct CleanedRowCase {
    const char* Name;
    FixtureItem Item;
    std::string Date;
    std::string ExpectedRow;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a failure would print the case as raw bytes.
void PrintTo(const CleanedRowCase& row, std::ostream* out) {
    *out << row.Name;
}

class ReportRowTextTest : public ReportLayoutTest,
                          public ::testing::WithParamInterface<CleanedRowCase> {};

// The true given to TextLines puts the row's height before its texts, hence the "-126:" in front
// of the expected row: the first row under a block at -50.
TEST_P(ReportRowTextTest, RowShowsTheCleanedTextsOfTheItemLine) {
    const CleanedRowCase& c = GetParam();
    const Lines lines =
        TextLines(DrawOnePage(CustomerLines("A100", "Acme"),
                              InvoiceRecord("1001", "A100", {c.Item}, true, c.Date)),
                  true);
    // Title, account, company, headings, row and foot make six lines, so the row is at index 4.
    // This must be an ASSERT, as a shorter list would be read past its end below.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[4], "-126:" + c.ExpectedRow);
}

// The quantity and the code show what follows their last blank: "1 2  3" gives 3 and "AB 12" gives
// 12. The description is not treated so: "Blue  widget, large" keeps even its doubled blank, and
// an empty one leaves an empty cell without shifting the others.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReportRowTextTest,
    ::testing::Values(
        CleanedRowCase{"QuantityOfThirteenBlanksAnd12",
                       {"             12", "C1", "Widget", "1.00", "0.00", ""},
                       "03/05/94",
                       RowLine("1001", "12", "C1", "Widget", "0.00", "1.00", "03/05/94")},
        CleanedRowCase{"QuantityWithInnerBlanksShowsWhatFollowsTheLast",
                       {"1 2  3", "C1", "Widget", "1.00", "0.00", ""},
                       "03/05/94",
                       RowLine("1001", "3", "C1", "Widget", "0.00", "1.00", "03/05/94")},
        CleanedRowCase{"CodeWithABlankShowsWhatFollowsIt",
                       {"1", "AB 12", "Widget", "1.00", "0.00", ""},
                       "03/05/94",
                       RowLine("1001", "1", "12", "Widget", "0.00", "1.00", "03/05/94")},
        CleanedRowCase{
            "DescriptionKeepsItsInnerBlanks",
            {"1", "C1", "Blue  widget, large", "1.00", "0.07", ""},
            "03/05/94",
            RowLine("1001", "1", "C1", "Blue  widget, large", "0.07", "1.00", "03/05/94")},
        CleanedRowCase{"EmptyDescription",
                       {"1", "C1", "", "1.00", "0.00", ""},
                       "03/05/94",
                       RowLine("1001", "1", "C1", "", "0.00", "1.00", "03/05/94")},
        CleanedRowCase{
            "InvoiceDateOver15CharactersIsShownWhole",
            {"1", "C1", "Widget", "1.00", "0.00", ""},
            "Saturday 5 March 1994",
            RowLine("1001", "1", "C1", "Widget", "0.00", "1.00", "Saturday 5 March 1994")}),
    [](const ::testing::TestParamInfo<CleanedRowCase>& info) { return info.param.Name; });

// Which texts the report hands to the surface as numbers, which are never cut.
class NumberNoting : public fake::RecordingSurface {
public:
    // Notes the text and then passes the call on, so the drawing is still recorded as usual. The
    // view is copied into a string, because the characters it points at need not outlive the call.
    void DrawNumberInRoom(int x, int y, std::string_view text, int room) override {
        Numbers.emplace_back(text);
        RecordingSurface::DrawNumberInRoom(x, y, text, room);
    }
    std::vector<std::string> Numbers;
};

// One surface serves for each page asked for, so the noted numbers gather in one list in drawing
// order, whatever page they were on.
class NumberNotingPages : public ReportPages {
public:
    int PageHeight() const override { return TallPage; }
    Surface& StartPage() override { return surface; }
    void EndPage() override {}
    NumberNoting surface;
};

// Pages of its own are used in place of DrawOnePage, since only NumberNoting tells a number from
// other text. The date is long and full of digits on purpose for the check: it must still be drawn
// as plain text.
TEST_F(ReportLayoutTest, InvoiceNumberQuantityTaxAndTotalAreDrawnAsNumbers) {
    TempShop::WriteFile("win_f1.pas", CustomerLines("A100", "Acme Tools"));
    TempShop::WriteFile("win_f6.pas",
                        InvoiceRecord("1001", "A100",
                                      {{"3", "W1", "Wing nut", "3.00", "0.25", ""},
                                       {"12", "B2", "Bolt", "6.00", "0.00", ""}},
                                      true, "Wednesday, December 31, 2026, terms net 30 days"));
    NumberNotingPages pages;
    DrawReport(host, pages);
    // Each row gives four entries from left to right: invoice number, quantity, tax, total. Codes,
    // descriptions, dates and the page number in the foot must not turn up here.
    EXPECT_EQ(pages.surface.Numbers,
              (Lines{"1001", "3", "0.25", "3.00", "1001", "12", "0.00", "6.00"}));
}

// Posting numbers run up to 19 digits; a row must never show another, shorter number.
TEST_F(ReportLayoutTest, InvoiceNumberShowsWholeAfterTheMarker) {
    // This is the largest signed 64-bit number, 19 digits long, set in a column with room for only
    // 50 units. The expected row holds all of its digits.
    const Lines lines = TextLines(DrawOnePage(
        CustomerLines("A100", "Acme"),
        InvoiceRecord("9223372036854775807", "A100", {{"1", "C", "W", "1.00", "0.00", ""}})));
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[4], RowLine("9223372036854775807", "1", "C", "W", "0.00", "1.00", "03/05/94"));
}

// The expected list leaves out headings and ordinary company lines, so a case shows only which
// blocks there are, in what order, and which invoices landed in them.
struct CustomerFileCase {
    const char* Name;
    std::string Customers;
    Lines ExpectedBlocks;  // the account lines and rows, in order, and "(not on file)"
};
void PrintTo(const CustomerFileCase& row, std::ostream* out) {
    *out << row.Name;
}

const std::string NotOnFile = CompanyLine("(not on file)");

// A suite of its own is needed because a parameterized suite has one parameter type, and these
// cases carry a customer file instead of an item.
class ReportCustomerFileTest : public ReportLayoutTest,
                               public ::testing::WithParamInterface<CustomerFileCase> {};

TEST_P(ReportCustomerFileTest, BlocksFollowTheCustomerFile) {
    const CustomerFileCase& c = GetParam();
    // The empty account's invoice shows under every block of an empty account number.
    const Lines lines = TextLines(
        DrawOnePage(c.Customers,
                    InvoiceRecord("1001", "", {{"1", "C", "Nobody's", "1.00", "0.00", ""}}) +
                        InvoiceRecord("1002", "A100", {{"2", "C", "Acme's", "2.00", "0.00", ""}})));
    // Keeps three kinds of line: the account line, a row, known by the invoice number's x of 45,
    // and the company line of an account not on file. rfind with position 0 tests the start only,
    // so a line such as "440=" does not pass for a row.
    Lines blocks;
    for (const std::string& line : lines) {
        if (line.rfind("40=Account No.:", 0) == 0 || line.rfind("45=", 0) == 0 || line == NotOnFile)
            blocks.push_back(line);
    }
    EXPECT_EQ(blocks, c.ExpectedBlocks);
}

const std::string EmptyAccountBlock = AccountLine("");
const std::string NobodysRow = RowLine("1001", "1", "C", "Nobody's", "0.00", "1.00", "03/05/94");
const std::string AcmesRow = RowLine("1002", "2", "C", "Acme's", "0.00", "2.00", "03/05/94");

// A customer record is five lines, and the first is its account number. An empty file still gives
// one empty block, but a file that ends right after a record gives no extra one, so the empty
// account then comes last as not on file. Two blank lines after a record do make a further, empty
// customer. An empty account number ends the reading after its own block: A100 behind it is never
// reached, and its invoice is listed as not on file. A last record of two lines still counts as a
// customer.
INSTANTIATE_TEST_SUITE_P(
    Files, ReportCustomerFileTest,
    ::testing::Values(
        CustomerFileCase{"EmptyFileGivesOneEmptyBlock",
                         "",
                         {EmptyAccountBlock, NobodysRow, AccountLine("A100"), NotOnFile, AcmesRow}},
        CustomerFileCase{"BlankTrailingLinesGiveOneMoreEmptyBlock",
                         CustomerLines("A100", "Acme") + "\r\n\r\n",
                         {AccountLine("A100"), AcmesRow, EmptyAccountBlock, NobodysRow}},
        CustomerFileCase{"StopsAfterAnEmptyAccountNumber",
                         CustomerLines("B200", "Bolt") + CustomerLines("", "No number") +
                             CustomerLines("A100", "Acme"),
                         {AccountLine("B200"), EmptyAccountBlock, NobodysRow, AccountLine("A100"),
                          NotOnFile, AcmesRow}},
        CustomerFileCase{"RecordCutShortAtTheEnd",
                         CustomerLines("B200", "Bolt") + "A100\r\nAcme\r\n",
                         {AccountLine("B200"), AccountLine("A100"), AcmesRow, EmptyAccountBlock,
                          NotOnFile, NobodysRow}},
        CustomerFileCase{"LinesEndedByLineFeedsOnly",
                         "A100\nAcme\n\n\n\nB200\nBolt\n\n\n\n",
                         {AccountLine("A100"), AcmesRow, AccountLine("B200"), EmptyAccountBlock,
                          NotOnFile, NobodysRow}}),
    [](const ::testing::TestParamInfo<CustomerFileCase>& info) { return info.param.Name; });

// Two copies are asked for and two documents come back, each a whole report with its own "Page 1
// of 1"; the copies are not run together as pages of one document.
TEST_F(ReportLayoutTest, PrintsEveryCopyAsOneDocumentAndChangesNoFile) {
    const std::string customers = CustomerLines("A100", "Acme");
    const std::string database =
        InvoiceRecord("1001", "A100", {{"1", "C", "W", "1.00", "0.00", ""}});
    TempShop::WriteFile("win_f1.pas", customers);
    TempShop::WriteFile("win_f6.pas", database);
    TempShop::WriteFile("win_f2.pas", "1002\r\n");
    host.Answer(fake::PrintSetupAnswer::Copies(2));
    PrintReport(host);

    ASSERT_EQ(host.Printed().size(), 2u);
    for (const fake::PrintedDocument& document : host.Printed()) {
        ASSERT_EQ(document.Pages.size(), 1u);
        const Lines lines = TextLines(document.Pages[0]);
        ASSERT_GE(lines.size(), 2u);
        // The last line is the foot and the one before it the report's only row. The size check
        // above is an ASSERT because end()[-2] on a shorter list would reach before its start.
        EXPECT_EQ(lines.end()[-2], RowLine("1001", "1", "C", "W", "0.00", "1.00", "03/05/94"));
        EXPECT_EQ(lines.back(), "620=Page 1 of 1");
    }
    EXPECT_EQ(host.Shown(), Lines{});  // no question, no message
    EXPECT_EQ(host.Invalidations(), 0);
    EXPECT_EQ(TempShop::ReadFile("win_f1.pas"), customers);
    EXPECT_EQ(TempShop::ReadFile("win_f6.pas"), database);
    EXPECT_EQ(TempShop::ReadFile("win_f2.pas"), "1002\r\n");
    EXPECT_FALSE(TempShop::Exists("spare.pas"));
}

// Both answers are set up before PrintReport runs: the print setup that lets the job fail, then
// the OK to the message that follows. The reason given by the failing print must reach the message
// word for word, after "Printing failed." and a carriage return, which the log writes out as a
// backslash and an r.
TEST_F(ReportLayoutTest, FailedPrintIsShownAfterThePrintingBox) {
    TempShop::WriteFile("win_f1.pas", CustomerLines("A100", "Acme"));
    TempShop::WriteFile("win_f6.pas", "");
    host.Answer(fake::PrintSetupAnswer::Copies(1).FailsToComplete(
        1, "The printer shop did not take the document: Not accepting jobs."));
    host.Answer(fake::Message("Printing failed.\rThe printer shop did not take the document: "
                              "Not accepting jobs.")
                    .Ok());
    PrintReport(host);
    // A document that failed to complete does not count as printed.
    EXPECT_TRUE(host.Printed().empty());
    EXPECT_EQ(host.Log().back(),
              "message window stop ok caption=\"ERROR\" text=\"Printing failed.\\rThe printer "
              "shop did not take the document: Not accepting jobs.\"");
    EXPECT_EQ(host.Log().end()[-2], "beep") << "the Printing box went first";
}

// The whole log is compared, so the cancelled setup must be the only thing the host was asked for:
// no Printing box, no beep and no message.
TEST_F(ReportLayoutTest, CancelledPrintSetupPrintsNothing) {
    TempShop::WriteFile("win_f1.pas", CustomerLines("A100", "Acme"));
    TempShop::WriteFile("win_f6.pas", "");
    host.Answer(fake::PrintSetupAnswer::Cancel());
    PrintReport(host);
    EXPECT_TRUE(host.Printed().empty());
    EXPECT_EQ(host.Log(), Lines{"print-setup owner=window cancel"});
}

}  // namespace
}  // namespace tw::test
