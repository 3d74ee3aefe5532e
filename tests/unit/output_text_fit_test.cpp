// Texts fitted into their rooms: the rule itself (condense until the text fits, at 60 % cut it
// at the room's edge, ending in "…"; a number condensed to 45 %, then drawn smaller down to half
// its height, then condensed further, never cut), and the invoice page and the report with the
// widest texts their fields take, where no text's room reaches into the next text of its line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "page/InvoicePage.h"
#include "platform/TextFit.h"
#include "platform/fake/FakeHost.h"
#include "platform/fake/RecordingSurface.h"
#include "support/ReportFixtures.h"
#include "support/SampleInvoice.h"
#include "support/TempShop.h"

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

// Every character 10 wide, and so is "…".
double Ten(unsigned char) {
    return 10;
}

class FitRule : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitRule, CondensesUntilTheTextFitsAndCutsItBelowSixtyPercentWithAnEllipsis) {
    const FitCase& c = GetParam();
    const double width = 10.0 * c.Text.size();
    EXPECT_EQ(FitToRoom(c.Text, width, c.Room, Ten, 10), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FitRule,
    ::testing::Values(
        FitCase{"NarrowerThanItsRoom", "ABCD", 50, {100, 4, false}},
        FitCase{"JustAsWideAsItsRoom", "ABCDE", 50, {100, 5, false}},
        FitCase{"CondensedToTheWholePercentThatFits", "ABCDEFGHIJ", 85, {85, 10, false}},
        FitCase{"CondensedDownRatherThanUp", "ABCDEFGHIJKL", 100, {83, 12, false}},
        FitCase{"SixtyPercentStillCondenses", "ABCDEFGHIJ", 60, {60, 10, false}},
        // At 60 % each character and the "…" take 6: the "…" and seven fit in 50, an eighth
        // would end at 54.
        FitCase{"BelowSixtyIsCutAndEndsInAnEllipsisInsideTheRoom", "ABCDEFGHIJ", 50, {60, 7, true}},
        FitCase{"RoomForTheEllipsisAlone", "ABC", 7, {60, 0, true}},
        FitCase{"NoRoomShowsNothing", "ABC", 0, {60, 0, false}},
        FitCase{"EmptyTextAlwaysFits", "", 0, {100, 0, false}}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return info.param.Name; });

struct NumberCase {
    const char* Name;
    int Height;
    double Room;
    NumberFit Expected;
};
void PrintTo(const NumberCase& row, std::ostream* out) {
    *out << row.Name << " (font " << row.Height << " high in " << row.Room << ")";
}

class NumberFitRule : public ::testing::TestWithParam<NumberCase> {};

// Ten digits, each half as wide as the font is high: 80 wide in a font 16 high.
TEST_P(NumberFitRule, CondensesToFortyFivePercentThenShrinksToHalfItsHeightNeverCutting) {
    const NumberCase& c = GetParam();
    std::vector<int> asked;
    const NumberFit fit = FitNumberToRoom(c.Height, c.Room, [&asked](int height) {
        asked.push_back(height);
        return 10 * height / 2.0;
    });
    EXPECT_EQ(fit, c.Expected);
    // Never smaller than half the font's height.
    for (const int height : asked) EXPECT_GE(2 * height, c.Height);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NumberFitRule,
    ::testing::Values(NumberCase{"FitsAtItsOwnSize", 16, 80, {100, 16}},
                      NumberCase{"CondensedLikeAText", 16, 60, {75, 16}},
                      NumberCase{"CondensedBelowTheTextsMinimum", 16, 40, {50, 16}},
                      NumberCase{"FortyFivePercentStillAtItsOwnSize", 16, 36, {45, 16}},
                      // At 15 high it would need 40 %, at 14 42 %; at 13 (65 wide) 46 % fits.
                      NumberCase{
                          "ThenTheLargestSmallerFontThatFitsAtFortyFivePercent", 16, 30, {46, 13}},
                      NumberCase{"HalfItsHeightAtFortyFivePercent", 16, 18, {45, 8}},
                      NumberCase{"BeyondHalfItsHeightCondensedFurther", 16, 10, {25, 8}},
                      NumberCase{"HalfOfAnOddHeightRoundsUp", 25, 10, {15, 13}},
                      NumberCase{"NoRoomStillDrawsItWhole", 16, 0, {1, 8}}),
    [](const ::testing::TestParamInfo<NumberCase>& info) { return info.param.Name; });

TEST(NumberFitRule, AnEmptyNumberAlwaysFits) {
    EXPECT_EQ(FitNumberToRoom(16, 0, [](int) { return 0.0; }), (NumberFit{100, 16}));
}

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

// The widest values the entry and the files take: ten characters of quantity and price, the
// fifteen of an amount's column, the largest invoice number "win_f2.pas" can advance to.
const std::string WidestInvoiceNumber = "9223372036854775807";
const std::string WidestAmount = "999999999999.99";

TEST_F(WidestTexts, InvoiceTextsKeepToRoomsThatNeverMeetOnALine) {
    TempShop::WriteFile("win_f2.pas", WidestInvoiceNumber + "\r\n");
    CurrentInvoice invoice =
        test::SampleInvoice()
            .Customer({"WWWWWWWWWW", Ws50, "PO Box " + Ws50, Ws50, Ws50})
            .InvoiceDate(Ws50)
            .OrderDate(Ws50)
            .PurchaseOrder(Ws50)
            .Totals(WidestAmount, WidestAmount, "$ 9999999999.99")
            .Composed()
            .Items({{"9999999999", "WWWWWWWWWW", Ws50, "9999999999", "0.00", WidestAmount, "END"}});
    const Logo logo;
    DrawCurrentInvoicePage(surface, invoice, logo, host);
    const std::vector<Placed> placed = Rooms(surface.Ops());
    ExpectNoRoomsOverlap(placed, 1);
    for (const Placed& p : placed) {
        EXPECT_LE(p.Right, 640) << p.Op;
        EXPECT_GE(p.Left, 10) << p.Op;
    }

    const auto& ops = surface.Ops();
    auto drawn = [&ops](const std::string& op) {
        return std::find(ops.begin(), ops.end(), op) != ops.end();
    };
    // Every number whole, condensed into its room (this surface's digits are 8 wide; the
    // rule's smaller fonts are for real faces' wider digits, see the fit rule's cases).
    EXPECT_TRUE(drawn("text 515,-250 \"" + WidestInvoiceNumber + "\" room 125 at 82%"));
    EXPECT_TRUE(drawn("text 25,-380 \"9999999999\" room 55 at 68%"));
    EXPECT_TRUE(drawn("text 435,-380 \"9999999999\" room 75 at 93%"));
    EXPECT_TRUE(drawn("text 560,-380 \"" + WidestAmount + "\" room 80 at 68%"));
    EXPECT_TRUE(drawn("text 620,-725 \"" + WidestAmount + "\" room 96 at 82%"));
    EXPECT_TRUE(drawn("text 620,-740 \"" + WidestAmount + "\" room 89 at 76%"));
    EXPECT_TRUE(drawn("text 540,-774 \"$ 9999999999.99\" room 100 at 64%"));
    for (const std::string& op : ops) {
        test::TextOp text;
        if (!test::ParseText(op, text))
            continue;
        if (text.Text.find_first_not_of("$ 0123456789.") == std::string::npos) {
            EXPECT_EQ(text.Fit.find("shows"), std::string::npos) << op << ": a number is cut";
        }
        const std::size_t shows = text.Fit.find(" shows ");
        if (shows != std::string::npos) {
            EXPECT_EQ(text.Fit.substr(text.Fit.size() - 3), "\xE2\x80\xA6") << op;
        }
    }
    // A code of ten W's (80 units at 60 %) in the code column's 60: cut after six, the "…"
    // (4.5 at 60 %) following them inside the room.
    EXPECT_TRUE(drawn("text 85,-380 \"WWWWWWWWWW\" room 60 at 60% shows 6\xE2\x80\xA6"));
    // The account number starts a blank past its label's colon at 510, not on it, and is
    // condensed (128 units into 126).
    EXPECT_TRUE(drawn("text 514,-285 \"WWWWWWWWWW\" room 126 at 98%"));
}

TEST_F(WidestTexts, ReportTextsKeepToRoomsThatNeverMeetOnALine) {
    TempShop::WriteFile("win_f1.pas", test::CustomerLines("WWWWWWWWWW", Ws50));
    TempShop::WriteFile("win_f6.pas", test::InvoiceRecord("999999999999999", "WWWWWWWWWW",
                                                          {{"9999999999", "WWWWWWWWWW", Ws50,
                                                            "9999999999.99", "9999999999.99", ""}},
                                                          true, "Saturday 5 March 1994"));
    test::RecordedPages pages(100000);
    DrawReport(host, pages);
    ASSERT_EQ(pages.Pages().size(), 1u);
    const std::vector<std::string>& ops = pages.Pages()[0];
    const std::vector<Placed> placed = Rooms(ops);
    // Rows 15 apart in the body font's 20-high cells reach 5 into each other.
    ExpectNoRoomsOverlap(placed, 5);
    for (const Placed& p : placed) EXPECT_LE(p.Right, 640) << p.Op;
    EXPECT_NE(std::find(ops.begin(), ops.end(), "text 146,-65 \"" + Ws50 + "\" room 494 at 61%"),
              ops.end());
    EXPECT_NE(std::find(ops.begin(), ops.end(),
                        "text 150,-126 \"WWWWWWWWWW\" room 75 at 60% shows 6\xE2\x80\xA6"),
              ops.end());
    // The rule lies below the headings' cells (-100 to -120), the row below the rule.
    EXPECT_NE(std::find(ops.begin(), ops.end(), "line 40,-121 620,-121"), ops.end());
    const std::vector<std::string> lines = test::TextLines(ops, true);
    ASSERT_EQ(lines.size(), 6u);  // the title, the block's four lines, the page's foot
    EXPECT_EQ(lines[4].rfind("-126:", 0), 0u) << lines[4];
}

}  // namespace
}  // namespace tw
