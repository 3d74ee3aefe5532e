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
// As wide as W's, for the texts that are no identifier.
const std::string Ms50(50, 'M');

class WidestTexts : public ::testing::Test {
protected:
    TempShop shop;
    fake::FakeHost host;
    RecordingSurface surface;
};

// The widest values the entry and the files take: ten characters of quantity and price, the
// fifteen of an amount's column, the largest invoice number "win_f2.pas" can advance to, and
// the identifiers at the lengths the dialogs and prompts take them: a code and a purchase order
// of ten W's, an account number and a company name of fifty.
const std::string WidestInvoiceNumber = "9223372036854775807";
const std::string WidestAmount = "999999999999.99";
const std::string Ws10(10, 'W');

bool Drawn(const std::vector<std::string>& ops, const std::string& op) {
    return std::find(ops.begin(), ops.end(), op) != ops.end();
}

// No number and no identifier of at most its longest length is cut; a cut text ends in "…".
void ExpectNothingWholeCut(const std::vector<std::string>& ops) {
    for (const std::string& op : ops) {
        test::TextOp text;
        if (!test::ParseText(op, text))
            continue;
        const bool cut = text.Fit.find(" shows ") != std::string::npos;
        const bool number = text.Text.find_first_not_of("$ 0123456789.") == std::string::npos;
        const bool identifier = text.Text.find_first_not_of('W') == std::string::npos;
        EXPECT_FALSE(cut && (number || identifier)) << op << ": cut";
        if (cut) {
            EXPECT_EQ(text.Fit.substr(text.Fit.size() - 3), "\xE2\x80\xA6") << op;
        }
    }
}

TEST_F(WidestTexts, InvoiceTextsKeepToRoomsInsideTheFrameThatNeverMeetOnALine) {
    TempShop::WriteFile("win_f2.pas", WidestInvoiceNumber + "\r\n");
    CurrentInvoice invoice =
        test::SampleInvoice()
            .Customer({Ws50, Ws50, "PO Box " + Ms50, Ms50, Ms50})
            .InvoiceDate(Ms50)
            .OrderDate(Ms50)
            .PurchaseOrder(Ws10)
            .Totals(WidestAmount, WidestAmount, "$ 9999999999.99")
            .Composed()
            .Items({{"9999999999", Ws10, Ms50, "9999999999", "0.00", WidestAmount, "END"}});
    const Logo logo;
    DrawCurrentInvoicePage(surface, invoice, logo, host);
    const std::vector<Placed> placed = Rooms(surface.Ops());
    ExpectNoRoomsOverlap(placed, 1);
    for (const Placed& p : placed) {
        EXPECT_LE(p.Right, 625) << p.Op << ": reaches the frame's right rule at 630";
        EXPECT_GE(p.Left, 10) << p.Op;
    }
    const auto& ops = surface.Ops();
    ExpectNothingWholeCut(ops);
    // Every number whole, condensed into its room, and drawn smaller where condensing is not
    // enough (this surface's digits are 8 wide, its W's 12.8).
    EXPECT_TRUE(Drawn(ops, "text 515,-250 \"" + WidestInvoiceNumber + "\" room 110 at 72%"));
    EXPECT_TRUE(Drawn(ops, "text 25,-380 \"9999999999\" room 55 at 68%"));
    EXPECT_TRUE(Drawn(ops, "text 435,-380 \"9999999999.00\" room 75 at 75%"));
    EXPECT_TRUE(Drawn(ops, "text 560,-380 \"" + WidestAmount + "\" room 65 at 56%"));
    EXPECT_TRUE(Drawn(ops, "text 540,-774 \"$ 9999999999.99\" room 85 at 55%"));
    // The identifiers whole: the code of ten W's (128 units) into the code column's 60, the
    // company name of fifty into the bill-to block's 255, the account number of fifty after
    // its label's colon at 510.
    EXPECT_TRUE(Drawn(ops, "text 85,-380 \"" + Ws10 + "\" room 60 at 46%"));
    EXPECT_TRUE(Drawn(ops, "text 40,-230 \"" + Ws50 + "\" room 255 at 45% height 14"));
    EXPECT_TRUE(Drawn(ops, "text 514,-285 \"" + Ws50 + "\" room 111 at 34% height 8"));
    EXPECT_TRUE(Drawn(ops, "text 515,-265 \"" + Ws10 + "\" room 110 at 85%"));
}

TEST_F(WidestTexts, AnIdentifierLongerThanTheProgramTakesIsCut) {
    // Only a hand-edited file holds a code of eleven characters or a company name of 51.
    const std::string Ws51(51, 'W');
    CurrentInvoice invoice = test::SampleInvoice()
                                 .Customer({"A100", Ws51, "", "Road", "Town"})
                                 .Composed()
                                 .Items({{"1", Ws10 + "W", "Item", "1", "0.00", "1.00", "END"}});
    const Logo logo;
    DrawInvoicePage(surface, invoice, logo, "1001");
    const auto& ops = surface.Ops();
    EXPECT_TRUE(Drawn(ops, "text 85,-380 \"" + Ws10 + "W\" room 60 at 60% shows 6\xE2\x80\xA6"));
    EXPECT_TRUE(Drawn(ops, "text 40,-230 \"" + Ws51 + "\" room 255 at 60% shows 32\xE2\x80\xA6"));
}

TEST_F(WidestTexts, ReportTextsKeepToRoomsThatNeverMeetOnALine) {
    TempShop::WriteFile("win_f1.pas", test::CustomerLines(Ws50, Ws50));
    TempShop::WriteFile(
        "win_f6.pas",
        test::InvoiceRecord("999999999999999", Ws50,
                            {{"9999999999", Ws10, Ms50, "9999999999.99", "9999999999.99", ""}},
                            true, "Saturday 5 March 1994"));
    test::RecordedPages pages(100000);
    DrawReport(host, pages);
    ASSERT_EQ(pages.Pages().size(), 1u);
    const std::vector<std::string>& ops = pages.Pages()[0];
    const std::vector<Placed> placed = Rooms(ops);
    // Rows one cell apart: cells touch, never overlap.
    ExpectNoRoomsOverlap(placed, 0);
    for (const Placed& p : placed) EXPECT_LE(p.Right, 620) << p.Op;
    ExpectNothingWholeCut(ops);
    EXPECT_TRUE(Drawn(ops, "text 140,-50 \"" + Ws50 + "\" room 480 at 80%"));
    EXPECT_TRUE(Drawn(ops, "text 140,-65 \"" + Ws50 + "\" room 480 at 80%"));
    EXPECT_TRUE(Drawn(ops, "text 205,-116 \"" + Ws10 + "\" room 75 at 62%"));
    // The rule lies below the headings' cells (-95 to -110), the row below the rule.
    EXPECT_TRUE(Drawn(ops, "line 40,-111 620,-111"));
    const std::vector<std::string> lines = test::TextLines(ops, true);
    // The title, the block's four lines, the invoice's total, the block's, the report's and the
    // page's foot.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[4].rfind("-116:", 0), 0u) << lines[4];
}

}  // namespace
}  // namespace tw
