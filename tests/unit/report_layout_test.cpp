// The invoice report's layout as drawn: the title, each customer's block with its headings
// and rule, the rows of its posted invoices, and the customer file's rules for which blocks
// there are.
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
using Ops = std::vector<std::string>;

// The foot of a one-page report on a tall page.
const std::string TallPageFoot = "620=Page 1 of 1";

// Draws or prints the invoice report through a fake host and compares what was recorded with what
// is expected. Customers come from win_f1.pas and posted invoices from win_f6.pas, written as text
// by each test or passed to DrawOnePage. The two layout tests build the whole list of drawing
// operations with the helpers below, called in the order the report draws, so a moved, missing or
// extra operation fails them. The other tests look only at text lines, at texts drawn as numbers,
// or at the host's log. Answers to the host's dialogs must be queued before PrintReport runs.
class ReportLayoutTest : public ::testing::Test {
protected:
    // Declared before the host, so it is made first and destroyed last.
    TempShop shop;
    fake::FakeHost host;

    std::vector<std::string> DrawOnePage(const std::string& customers,
                                         const std::string& database) {
        return DrawReportOnOnePage(host, customers, database);
    }
};

// Here y is the account line, and y falls going down the page. For y = -50 the company is at -65,
// the headings at -95 and the rule at -111; the first invoice row then follows at -116.
void AddBlock(Ops& ops, int y, const std::string& account, const std::string& company) {
    const std::string at = "," + std::to_string(y) + " ";
    const std::string companyAt = "," + std::to_string(y - 15) + " ";
    // The left-aligned headings are drawn first and the right-aligned ones after them, so the
    // alignment changes only once. A right-aligned x is the cell's right edge: QUAN at 195 with
    // room 45 covers 150 to 195, between DATE, which ends at 145, and CODE, which starts at 205.
    const std::string h = "," + std::to_string(y - 45) + " ";
    // Just below the headings' 15-high cells.
    const std::string rule = std::to_string(y - 61);
    // The values start at 140, past their labels (room: up to the rule's end at 620).
    ops.insert(
        ops.end(),
        {"text 40" + at + "\"Account No.:\" room 100",
         "text 140" + at + "\"" + account + "\" room 480",
         "text 40" + companyAt + "\"    Company:\" room 100",
         "text 140" + companyAt + "\"" + company + "\" room 480", "text 40" + h + "\"INV\" room 45",
         "text 90" + h + "\"DATE\" room 55", "text 205" + h + "\"CODE\" room 75",
         "text 285" + h + "\"DESCRIPTION\" room 115", "align right",
         "text 195" + h + "\"QUAN\" room 45", "text 460" + h + "\"TAX\" room 50",
         "text 540" + h + "\"TOTAL\" room 70", "text 620" + h + "\"WITH TAX\" room 70",
         "align left", "line 40," + rule + " 620," + rule});
}

// Tax, sub total and total at the right of their columns, under one change of alignment.
void AddSums(Ops& ops, int y, const std::string& tax, const std::string& subtotal,
             const std::string& total) {
    // With right alignment each room runs back from its x: the tax covers 410 to 460, the sub
    // total 470 to 540 and the total 550 to 620.
    const std::string at = "," + std::to_string(y) + " ";
    ops.insert(ops.end(), {"align right", "text 460" + at + "\"" + tax + "\" room 50",
                           "text 540" + at + "\"" + subtotal + "\" room 70",
                           "text 620" + at + "\"" + total + "\" room 70", "align left"});
}

// The rule across the page and the report's total under it.
void AddReportTotal(Ops& ops, int y, const std::string& label, const std::string& tax,
                    const std::string& subtotal, const std::string& total) {
    // Here y is the rule, and the texts stand 3 below it. The label's room of 360 ends at 400,
    // short of the tax column's start at 410.
    ops.push_back("line 40," + std::to_string(y) + " 620," + std::to_string(y));
    ops.push_back("text 40," + std::to_string(y - 3) + " \"" + label + "\" room 360");
    AddSums(ops, y - 3, tax, subtotal, total);
}

// The saved state is put back by the "restore" in AddPageEnd, so an expected page needs both
// helpers, one at each end.
Ops PageStart() {
    return {"save",
            "mapping",
            "align left",
            "background transparent",
            "font 30/800/34/ttype",
            "text 20,-20 \"INVOICE  REPORT\" room 600",
            "font 15/600/34/ttype"};
}

// The foot "Page N of M", right-aligned at 620 with its cell's foot on the page's bottom
// edge, then the page's state put back.
void AddPageEnd(Ops& ops, int pageHeight, const std::string& pageOf) {
    // The cell is 15 high and y names its top, so on a page 1000 high the text would stand at -985
    // and its foot at -1000. The room of 580 reaches from 620 back to the left margin at 40.
    ops.insert(ops.end(),
               {"align right",
                "text 620," + std::to_string(15 - pageHeight) + " \"Page " + pageOf + "\" room 580",
                "align left", "font default", "restore"});
}

// A block without rows still gets its headings and rule. The next block starts 45 below the place
// of the first row: from -50 that place is -116, and -116 - 45 = -161.
TEST_F(ReportLayoutTest, EmptyDatabaseGivesEveryCustomerItsBlock111ApartAndANoughtTotal) {
    Ops expected = PageStart();
    AddBlock(expected, -50, "A100", "Acme Tools");
    AddBlock(expected, -161, "B200", "Bolt & Nut");
    AddBlock(expected, -272, "C300", "Cogs Inc");
    // The last block's first row would be at -338, and the rule stands one row of 15 below that.
    AddReportTotal(expected, -353, "All 0 posted invoices", "0.00", "0.00", "0.00");
    AddPageEnd(expected, TallPage, "1 of 1");
    EXPECT_EQ(
        DrawOnePage(CustomerLines("A100", "Acme Tools") + CustomerLines("B200", "Bolt & Nut") +
                        CustomerLines("C300", "Cogs Inc"),
                    ""),
        expected);
}

TEST_F(ReportLayoutTest, OneInvoiceOfTwoItemsGivesRowsOneCellApartThenItsTotalAndTheBlocks) {
    Ops expected = PageStart();
    AddBlock(expected, -50, "A100", "Acme Tools");
    // The item rows are at -116 and -131 and the invoice's total at -146, one cell of 15 apart.
    // The total's row repeats the invoice number but has no date.
    expected.insert(expected.end(), {"text 40,-116 \"1001\" room 45",
                                     "text 90,-116 \"03/05/94\" room 55",
                                     "text 205,-116 \"W1\" room 75",
                                     "text 285,-116 \"Wing nut\" room 115",
                                     "align right",
                                     "text 195,-116 \"3\" room 45",
                                     "text 460,-116 \"0.25\" room 50",
                                     "text 540,-116 \"3.00\" room 70",
                                     "align left",
                                     "text 40,-131 \"1001\" room 45",
                                     "text 90,-131 \"03/05/94\" room 55",
                                     "text 205,-131 \"B 2\" room 75",
                                     "text 285,-131 \"Bolt\" room 115",
                                     "align right",
                                     "text 195,-131 \"12\" room 45",
                                     "text 460,-131 \"0.00\" room 50",
                                     "text 540,-131 \"6.00\" room 70",
                                     "align left",
                                     "text 40,-146 \"1001\" room 45",
                                     "text 205,-146 \"Invoice total\" room 195"});
    AddSums(expected, -146, "0.25", "9.00", "9.25");
    // The block's total under a rule across the amount columns, clear of the line above.
    expected.push_back("line 410,-164 620,-164");
    // The rule above starts at 410, the left edge of the tax column, and the text stands 3 below
    // it, as in the report's total.
    expected.push_back("text 205,-167 \"Customer total\" room 195");
    AddSums(expected, -167, "0.25", "9.00", "9.25");
    // The row after the customer's total would be at -182, and the next block starts 45 below it,
    // the same gap as after an empty block.
    AddBlock(expected, -227, "B200", "Bolt & Nut");
    // The number decides between "invoice" and "invoices"; "All" stays in front even for one.
    AddReportTotal(expected, -308, "All 1 posted invoice", "0.25", "9.00", "9.25");
    AddPageEnd(expected, TallPage, "1 of 1");
    EXPECT_EQ(
        DrawOnePage(CustomerLines("A100", "Acme Tools") + CustomerLines("B200", "Bolt & Nut"),
                    InvoiceRecord("1001", "A100",
                                  {{"3", "W1", "Wing nut", "3.00", "0.25", "", "9.00", "$ 9.25"},
                                   {"12", "B 2", "Bolt", "6.00", "0.00", "", "9.00", "$ 9.25"}})),
        expected);
}

// One item line and date as stored, with the row expected from them. Name also becomes part of the
// test's name, so it must be unique and hold only letters and digits.
struct CleanedRowCase {
    const char* Name;
    FixtureItem Item;
    std::string Date;
    std::string ExpectedRow;
};
void PrintTo(const CleanedRowCase& row, std::ostream* out) {
    *out << row.Name;
}

// The fixture already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class ReportRowTextTest : public ReportLayoutTest,
                          public ::testing::WithParamInterface<CleanedRowCase> {};

TEST_P(ReportRowTextTest, RowShowsTheCleanedTextsOfTheItemLine) {
    const CleanedRowCase& c = GetParam();
    const Lines lines =
        TextLines(DrawOnePage(CustomerLines("A100", "Acme"),
                              InvoiceRecord("1001", "A100", {c.Item}, true, c.Date)),
                  true);
    // The title, the block's head, the row, the invoice's, the block's and the report's totals
    // and the foot.
    ASSERT_EQ(lines.size(), 9u);
    // Index 4 comes after the title, the account, the company and the headings. The flag passed to
    // TextLines puts the height before each line, so this also checks that the row stands at -116.
    EXPECT_EQ(lines[4], "-116:" + c.ExpectedRow);
}

// An item gives its total before its tax, while RowLine takes the tax first: "1.00", "0.07" in the
// item becomes "0.07", "1.00" in the row. The cases show that blanks before a quantity are
// dropped, but those inside a quantity, code or description are kept.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReportRowTextTest,
    ::testing::Values(
        CleanedRowCase{"QuantityOfThirteenBlanksAnd12",
                       {"             12", "C1", "Widget", "1.00", "0.00", ""},
                       "03/05/94",
                       RowLine("1001", "12", "C1", "Widget", "0.00", "1.00", "03/05/94")},
        CleanedRowCase{"QuantityWithInnerBlanksShowsWhole",
                       {"1 2  3", "C1", "Widget", "1.00", "0.00", ""},
                       "03/05/94",
                       RowLine("1001", "1 2  3", "C1", "Widget", "0.00", "1.00", "03/05/94")},
        CleanedRowCase{"CodeWithABlankShowsWhole",
                       {"1", "BOX 10", "Widget", "1.00", "0.00", ""},
                       "03/05/94",
                       RowLine("1001", "1", "BOX 10", "Widget", "0.00", "1.00", "03/05/94")},
        CleanedRowCase{
            "CodeOfTheWholeColumnWidthShowsWhole",
            {"1", "A B C D E F G H", "Widget", "1.00", "0.00", ""},
            "03/05/94",
            RowLine("1001", "1", "A B C D E F G H", "Widget", "0.00", "1.00", "03/05/94")},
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
    // Notes the text, then passes the call on so that the recording goes on as usual. The text is
    // copied into a string because a string_view does not own its characters.
    void DrawNumberInRoom(int x, int y, std::string_view text, int room) override {
        Numbers.emplace_back(text);
        RecordingSurface::DrawNumberInRoom(x, y, text, room);
    }
    // In the order drawn, which the test below compares exactly.
    std::vector<std::string> Numbers;
};

class NumberNotingPages : public ReportPages {
public:
    int PageHeight() const override { return TallPage; }
    // Hands out the same surface for every page, so the noted texts of a whole report gather in
    // one list.
    Surface& StartPage() override { return surface; }
    void EndPage() override {}
    NumberNoting surface;
};

TEST_F(ReportLayoutTest, NumbersAndIdentifiersAreDrawnAsNumbers) {
    TempShop::WriteFile("win_f1.pas", CustomerLines("A100", "Acme Tools"));
    TempShop::WriteFile("win_f6.pas",
                        InvoiceRecord("1001", "A100",
                                      {{"3", "W1", "Wing nut", "3.00", "0.25", ""},
                                       {"12", "B2", "Bolt", "6.00", "0.00", ""}},
                                      true, "Wednesday, December 31, 2026, terms net 30 days"));
    NumberNotingPages pages;
    DrawReport(host, pages);
    // The account number and the company, each row's invoice number, quantity, code, tax and
    // total, and the sums of the invoice, the block and the report.
    const Lines sums = {"0.25", "9.99", "10.81"};
    // A row's left-aligned cells come before its right-aligned ones.
    Lines expected = {"A100", "Acme Tools", "1001", "W1",   "3",    "0.25", "3.00",
                      "1001", "B2",         "12",   "0.00", "6.00", "1001"};
    // With one invoice of one customer, the sums of the invoice, the customer and the report are
    // the same, so they are expected three times.
    for (int i = 0; i < 3; ++i) expected.insert(expected.end(), sums.begin(), sums.end());
    EXPECT_EQ(pages.surface.Numbers, expected);
}

// Posting numbers run up to 19 digits; a row must never show another, shorter number.
TEST_F(ReportLayoutTest, InvoiceNumberShowsWholeAfterTheMarker) {
    // The number is the largest a signed 64-bit integer can hold, 19 digits long. It must be whole
    // both in the item's row and in the invoice's total row.
    const Lines lines = TextLines(DrawOnePage(
        CustomerLines("A100", "Acme"),
        InvoiceRecord("9223372036854775807", "A100", {{"1", "C", "W", "1.00", "0.00", ""}})));
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[4], RowLine("9223372036854775807", "1", "C", "W", "0.00", "1.00", "03/05/94"));
    EXPECT_EQ(lines[5], InvoiceTotalLine("9223372036854775807", "0.00"));
}

// Customers is the raw text of the customer file, so a case can end it early, add blank lines or
// use other line ends.
struct CustomerFileCase {
    const char* Name;
    std::string Customers;
    Lines ExpectedBlocks;  // the account lines and rows, in order, and "(not on file)"
};
void PrintTo(const CustomerFileCase& row, std::ostream* out) {
    *out << row.Name;
}

// Stands in the company line of a block whose account has posted invoices but no record in the
// customer file.
const std::string NotOnFile = CompanyLine("(not on file)");

class ReportCustomerFileTest : public ReportLayoutTest,
                               public ::testing::WithParamInterface<CustomerFileCase> {};

// The two invoices stay the same and only the customer file changes. One belongs to the empty
// account and one to A100, so each case shows which blocks the file gives and which are added
// because an invoice would have no block.
TEST_P(ReportCustomerFileTest, BlocksFollowTheCustomerFile) {
    const CustomerFileCase& c = GetParam();
    // The empty account's invoice shows under every block of an empty account number.
    const Lines lines = TextLines(
        DrawOnePage(c.Customers,
                    InvoiceRecord("1001", "", {{"1", "C", "Nobody's", "1.00", "0.00", ""}}) +
                        InvoiceRecord("1002", "A100", {{"2", "C", "Acme's", "2.00", "0.00", ""}})));
    Lines blocks;
    // The rfind call with position 0 only asks whether the line starts with that text. Total rows
    // have no date at 90 and so drop out, and the headings have to be excluded by name because
    // DATE stands there.
    for (const std::string& line : lines) {
        // An account line, a row (with its date at 90), or a company not on file.
        if (line.rfind("40=Account No.:", 0) == 0 ||
            (line.find(" 90=") != std::string::npos && line != Headings) || line == NotOnFile)
            blocks.push_back(line);
    }
    EXPECT_EQ(blocks, c.ExpectedBlocks);
}

const std::string EmptyAccountBlock = AccountLine("");
// RowLine takes no account, so these two rows are told apart by their number, quantity and
// description.
const std::string NobodysRow = RowLine("1001", "1", "C", "Nobody's", "0.00", "1.00", "03/05/94");
const std::string AcmesRow = RowLine("1002", "2", "C", "Acme's", "0.00", "2.00", "03/05/94");

// In these cases blocks not on file come after those of the file. An empty account number ends the
// reading, so an A100 behind it counts as not on file. A record cut short after its company line
// still gives a full block. When the file gives no empty block, the empty account's invoice gets
// one marked "(not on file)".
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

// Two copies must arrive as two printed documents of one page each, not as one document of two
// pages. The files are compared with what was written before, since printing a report may only
// read them.
TEST_F(ReportLayoutTest, PrintsEveryCopyAsOneDocumentAndChangesNoFile) {
    const std::string customers = CustomerLines("A100", "Acme");
    const std::string database =
        InvoiceRecord("1001", "A100", {{"1", "C", "W", "1.00", "0.00", ""}});
    TempShop::WriteFile("win_f1.pas", customers);
    TempShop::WriteFile("win_f6.pas", database);
    TempShop::WriteFile("win_f2.pas", "1002\r\n");
    // Queued before the call, because PrintReport asks for the print setup while it runs.
    host.Answer(fake::PrintSetupAnswer::Copies(2));
    PrintReport(host);

    ASSERT_EQ(host.Printed().size(), 2u);
    for (const fake::PrintedDocument& document : host.Printed()) {
        // Ends the test before Pages[0] is used if a document has no page.
        ASSERT_EQ(document.Pages.size(), 1u);
        const Lines lines = TextLines(document.Pages[0]);
        ASSERT_GE(lines.size(), 2u);
        // Counted from the end: the foot, the report's total, the customer's total, the invoice's
        // total and then the row.
        EXPECT_EQ(lines.end()[-5], RowLine("1001", "1", "C", "W", "0.00", "1.00", "03/05/94"));
        EXPECT_EQ(lines.end()[-2], ReportTotalLine("1 posted invoice", "0.00", "9.99", "10.81"));
        EXPECT_EQ(lines.back(), "620=Page 1 of 1");
    }
    EXPECT_EQ(host.Shown(), Lines{});  // no question, no message
    // Nothing the window shows has changed, so no repaint may be asked for.
    EXPECT_EQ(host.Invalidations(), 0);
    EXPECT_EQ(TempShop::ReadFile("win_f1.pas"), customers);
    EXPECT_EQ(TempShop::ReadFile("win_f6.pas"), database);
    EXPECT_EQ(TempShop::ReadFile("win_f2.pas"), "1002\r\n");
    EXPECT_FALSE(TempShop::Exists("spare.pas"));
}

// The reason given by the failed print must reach the user word for word, on its own line after
// "Printing failed.", and the failed document must not count as printed.
TEST_F(ReportLayoutTest, FailedPrintIsShownAfterThePrintingBox) {
    TempShop::WriteFile("win_f1.pas", CustomerLines("A100", "Acme"));
    TempShop::WriteFile("win_f6.pas", "");
    host.Answer(fake::PrintSetupAnswer::Copies(1).FailsToComplete(
        1, "The printer shop did not take the document: Not accepting jobs."));
    // The second answer is for the error message, and the text must match what PrintReport shows,
    // with a single carriage return between its two parts.
    host.Answer(fake::Message("Printing failed.\rThe printer shop did not take the document: "
                              "Not accepting jobs.")
                    .Ok());
    PrintReport(host);
    EXPECT_TRUE(host.Printed().empty());
    // The log writes the carriage return as a backslash and an r, hence the doubled backslash
    // here.
    EXPECT_EQ(host.Log().back(),
              "message window stop ok caption=\"ERROR\" text=\"Printing failed.\\rThe printer "
              "shop did not take the document: Not accepting jobs.\"");
    // The beep and the message are the last two entries, so the removal of the Printing box cannot
    // lie between them or after them.
    EXPECT_EQ(host.Log().end()[-2], "beep") << "the Printing box went first";
}

TEST_F(ReportLayoutTest, CancelledPrintSetupPrintsNothing) {
    TempShop::WriteFile("win_f1.pas", CustomerLines("A100", "Acme"));
    TempShop::WriteFile("win_f6.pas", "");
    host.Answer(fake::PrintSetupAnswer::Cancel());
    PrintReport(host);
    EXPECT_TRUE(host.Printed().empty());
    // The whole log is compared, so a cancelled setup may not be followed by a Printing box, a
    // beep or a message.
    EXPECT_EQ(host.Log(), Lines{"print-setup owner=window cancel"});
}

}  // namespace
}  // namespace tw::test
