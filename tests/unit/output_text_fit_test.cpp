// Texts fitted into their rooms: the rule itself (condense until the text fits, at 60 % cut it
// at the room's edge), and the invoice page and the report with the widest texts their fields
// take, where no text's room reaches into the next text of its line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "output/InvoicePage.h"
#include "platform/TextFit.h"
#include "platform/fake/FakeHost.h"
#include "platform/fake/RecordingSurface.h"
#include "unit/report_test_support.h"
#include "unit/support/TempShop.h"

namespace tw {
namespace {

using fake::RecordingSurface;
using test::TempShop;

struct FitCase {
    const char* Name;
    std::string Text;
    double Room;
    TextFit Expected;
};
void PrintTo(const FitCase& row, std::ostream* out) {
    *out << row.Name << " (\"" << row.Text << "\" in " << row.Room << ")";
}

// Every character 10 wide.
double Ten(unsigned char) {
    return 10;
}

class FitRule : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitRule, CondensesUntilTheTextFitsAndCutsItBelowSixtyPercent) {
    const FitCase& c = GetParam();
    const double width = 10.0 * c.Text.size();
    EXPECT_EQ(FitToRoom(c.Text, width, c.Room, Ten), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FitRule,
    ::testing::Values(FitCase{"NarrowerThanItsRoom", "ABCD", 50, {100, 4}},
                      FitCase{"JustAsWideAsItsRoom", "ABCDE", 50, {100, 5}},
                      FitCase{"CondensedToTheWholePercentThatFits", "ABCDEFGHIJ", 85, {85, 10}},
                      FitCase{"CondensedDownRatherThanUp", "ABCDEFGHIJKL", 100, {83, 12}},
                      FitCase{"SixtyPercentStillCondenses", "ABCDEFGHIJ", 60, {60, 10}},
                      // At 60 % each character takes 6: eight fit in 50, the ninth would end at 54.
                      FitCase{"BelowSixtyIsCutAtTheRoomsEdge", "ABCDEFGHIJ", 50, {60, 8}},
                      FitCase{"NoRoomShowsNothing", "ABC", 0, {60, 0}},
                      FitCase{"EmptyTextAlwaysFits", "", 0, {100, 0}}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return info.param.Name; });

// A recorded text with the room it was given and the alignment in force.
struct Placed {
    int Left = 0;   // the room's left edge
    int Right = 0;  // the room's right edge
    int Top = 0;
    int Bottom = 0;
    std::string Op;
};

// The rooms of every text a page drew. A right-aligned text's room lies left of its x.
std::vector<Placed> Rooms(const std::vector<std::string>& ops) {
    std::vector<Placed> placed;
    bool right = false;
    std::vector<int> heights = {16};
    std::vector<bool> saved;
    for (const std::string& op : ops) {
        if (op == "align right" || op == "align left") {
            right = op == "align right";
            continue;
        }
        int height = 0;
        if (std::sscanf(op.c_str(), "font %d/", &height) == 1) {
            heights.back() = height;
            continue;
        }
        if (op == "font default")
            heights.back() = 16;
        test::TextOp text;
        if (!test::ParseText(op, text))
            continue;
        int room = 0;
        EXPECT_EQ(std::sscanf(text.Fit.c_str(), " room %d", &room), 1) << op << " has no room";
        Placed p;
        p.Left = right ? text.X - room : text.X;
        p.Right = right ? text.X : text.X + room;
        p.Top = text.Y;
        p.Bottom = text.Y - heights.back();
        p.Op = op;
        placed.push_back(p);
    }
    return placed;
}

// Two texts share a line when their cells overlap by more than the one unit by which rows
// one step apart may touch; on a line no room reaches into another.
void ExpectNoRoomsOverlap(const std::vector<Placed>& placed, int touch) {
    for (std::size_t i = 0; i < placed.size(); ++i) {
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            const Placed& a = placed[i];
            const Placed& b = placed[j];
            const int overlap = std::min(a.Top, b.Top) - std::max(a.Bottom, b.Bottom);
            if (overlap <= touch)
                continue;
            EXPECT_TRUE(a.Right <= b.Left || b.Right <= a.Left) << a.Op << "\n" << b.Op;
        }
    }
}

const std::string Ws50(50, 'W');

class WidestTexts : public ::testing::Test {
protected:
    TempShop shop;
    fake::FakeHost host;
    RecordingSurface surface;
};

TEST_F(WidestTexts, InvoiceTextsKeepToRoomsThatNeverMeetOnALine) {
    TempShop::WriteFile("win_f2.pas", "1234567890\r\n");
    CurrentInvoice invoice;
    invoice.Customer = {"WWWWWWWWWW", Ws50, "PO Box " + Ws50, Ws50, Ws50};
    invoice.InvoiceDateText = Ws50;
    invoice.OrderDateText = Ws50;
    invoice.PurchaseOrderText = Ws50;
    invoice.SubtotalText = "9999999999.99";
    invoice.TaxTotalText = "9999999999.99";
    invoice.GrandTotalText = "$ 9999999999.99";
    invoice.HeaderPresent = true;
    invoice.ItemsPresent = true;
    invoice.Items = std::make_unique<LineItemList>();
    invoice.Items->Append(
        {"9999999999", "WWWWWWWWWW", Ws50, "9999999999.99", "0.00", "9999999999.99", "END"});
    const Logo logo;
    DrawInvoicePage(surface, invoice, logo, host);
    const std::vector<Placed> placed = Rooms(surface.Ops());
    ExpectNoRoomsOverlap(placed, 1);
    for (const Placed& p : placed) {
        EXPECT_LE(p.Right, 640) << p.Op;
        EXPECT_GE(p.Left, 10) << p.Op;
    }

    // A code of ten W's (80 units at 60 %) in the code column's 60: cut after seven.
    const auto& ops = surface.Ops();
    EXPECT_NE(
        std::find(ops.begin(), ops.end(), "text 85,-380 \"WWWWWWWWWW\" room 60 at 60% shows 7"),
        ops.end());
    // The account number starts a blank past its label's colon at 510, not on it, and is
    // condensed (128 units into 126).
    EXPECT_NE(std::find(ops.begin(), ops.end(), "text 514,-285 \"WWWWWWWWWW\" room 126 at 98%"),
              ops.end());
    // The grand total, 154 units in this surface's widths, gets the 100 up to the page's edge.
    EXPECT_NE(
        std::find(ops.begin(), ops.end(), "text 540,-774 \"$ 9999999999.99\" room 100 at 64%"),
        ops.end());
}

TEST_F(WidestTexts, ReportTextsKeepToRoomsThatNeverMeetOnALine) {
    TempShop::WriteFile("win_f1.pas", test::CustomerLines("WWWWWWWWWW", Ws50));
    TempShop::WriteFile("win_f6.pas", test::InvoiceRecord("999999999999999", "WWWWWWWWWW",
                                                          {{"9999999999", "WWWWWWWWWW", Ws50,
                                                            "9999999999.99", "9999999999.99", ""}},
                                                          true, "Saturday 5 March 1994"));
    test::RecordedPages pages(100000);
    DrawReportPage(host, pages);
    ASSERT_EQ(pages.Pages().size(), 1u);
    const std::vector<std::string>& ops = pages.Pages()[0];
    const std::vector<Placed> placed = Rooms(ops);
    // Rows 15 apart in the body font's 20-high cells reach 5 into each other.
    ExpectNoRoomsOverlap(placed, 5);
    for (const Placed& p : placed) EXPECT_LE(p.Right, 640) << p.Op;
    EXPECT_NE(std::find(ops.begin(), ops.end(), "text 146,-65 \"" + Ws50 + "\" room 494 at 61%"),
              ops.end());
    EXPECT_NE(
        std::find(ops.begin(), ops.end(), "text 150,-126 \"WWWWWWWWWW\" room 75 at 60% shows 7"),
        ops.end());
    // The rule lies below the headings' cells (-100 to -120), the row below the rule.
    EXPECT_NE(std::find(ops.begin(), ops.end(), "line 40,-121 620,-121"), ops.end());
    const std::vector<std::string> lines = test::TextLines(ops, true);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[4].rfind("-126:", 0), 0u) << lines[4];
}

}  // namespace
}  // namespace tw
