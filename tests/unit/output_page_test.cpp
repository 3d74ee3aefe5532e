// The invoice page as drawing operations: every grey area, rule, text, font and alignment in
// the order the page draws them, for each state of the invoice.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "datafiles/RuntimeErrorStop.h"
#include "page/InvoicePage.h"
#include "platform/fake/FakeHost.h"
#include "platform/fake/RecordingSurface.h"
#include "support/SampleInvoice.h"
#include "support/TempShop.h"

namespace tw {
namespace {

using Ops = std::vector<std::string>;
using fake::FakeHost;
using fake::ProgramEnded;
using fake::RecordingSurface;
using test::TempShop;

// Joins lists into one expected page. The left operand comes by value, so the shared constants
// stay unchanged, and a chain of plus signs appends from left to right in drawing order.
Ops operator+(Ops first, const Ops& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// What every page shows, up to the end of the column headings.
const Ops PageStart = {
    "save",
    "mapping",
};

// The form that is drawn in each state of the invoice: grey areas, then rules, then labels.
// Heights are negative and fall going down the page. The list ends with the label font, 16/600,
// still selected; header values, totals and item rows that follow are drawn in it until
// LabelFontReleased.
const Ops Frame = {
    "fill 10,-180,630,-190",
    "fill 10,-330,630,-345",
    "fill 300,-200,330,-325",
    "fill 515,-380,530,-690",
    "fill 10,-705,630,-715",
    "line 10,-355 10,-376",
    "line 10,-355 630,-355",
    "line 10,-376 630,-376",
    "line 630,-355 630,-376",
    "line 70,-355 70,-376",
    "line 143,-355 143,-376",
    "line 420,-355 420,-376",
    "line 500,-355 500,-376",
    "line 540,-355 540,-376",
    "line 10,-700 630,-700",
    "line 10,-701 630,-701",
    "line 449,-759 630,-759",
    "line 449,-760 630,-760",
    "line 449,-761 630,-761",
    "line 449,-762 630,-762",
    "line 450,-720 450,-759",
    "line 449,-720 449,-759",
    "font 25/700/u/34/ttype",
    "align left",
    "text 30,-200 \"BILL TO:\" room 265",
    "font default",
    "font 16/600/34/ttype",
    "align right",
    "text 510,-220 \"  Invoice Date:\" room 175",
    "text 510,-235 \"    Order Date:\" room 175",
    "text 510,-250 \"Invoice Number:\" room 175",
    "text 510,-265 \"     PO Number:\" room 175",
    "text 510,-285 \"Account Number:\" room 175",
    "align left",
    "text 20,-358 \"QUAN\" room 65",
    "text 90,-358 \"CODE\" room 135",
    "text 230,-358 \"DESCRIPTION\" room 205",
    "text 440,-358 \"PRICE\" room 120",
    "text 565,-358 \"TOTAL\" room 60",
    "text 460,-725 \"Sub Total\" room 64",
    "text 503,-740 \"Tax\" room 28",
};

// Kept apart from Frame because the header and the item rows come between the selection of the
// label font and its release.
const Ops LabelFontReleased = {"font default"};

// Expected only when items are present, and only after the label font is released, since it
// selects and releases a font of its own.
const Ops GrandTotal = {
    "font 22/800/34/ttype",
    "text 540,-774 \"$ 14.07\" room 85",
    "font default",
};

// Closes each page: the two fonts are each released before the final restore, which pairs with the
// save in PageStart.
const Ops PageEnd = {
    "font 25/800/34/ttype",
    "text 450,-772 \"TOTAL\" room 85",
    "font default",
    "font 25/700/i/18/ttype",
    "text 75,-740 \"Thank You, Please Call Again\" room 369",
    "font default",
    "restore",
};

// An empty PO box leaves no blank line: the street follows the name directly, 15 units lower. The
// number 41 comes from win_f2.pas, not from the sample invoice.
const Ops HeaderWithoutPOBox = {
    "text 40,-230 \"Acme Hardware\" room 255",
    "text 40,-245 \"12 Elm Street\" room 255",
    "text 40,-260 \"Springfield IL 62701\" room 255",
    "text 515,-220 \"03/05/94\" room 110",
    "text 515,-235 \"03/01/94\" room 110",
    "text 514,-285 \"A100\" room 111",
    "text 515,-250 \"41\" room 110",
    "text 515,-265 \"PO-778\" room 110",
};

// The PO box takes the line at -245, so the street moves from -245 to -260 and the city from -260
// to -275. The facts on the right stay where they were.
const Ops HeaderWithPOBox = {
    "text 40,-230 \"Acme Hardware\" room 255", "text 40,-245 \"PO Box 12\" room 255",
    "text 40,-260 \"12 Elm Street\" room 255", "text 40,-275 \"Springfield IL 62701\" room 255",
    "text 515,-220 \"03/05/94\" room 110",     "text 515,-235 \"03/01/94\" room 110",
    "text 514,-285 \"A100\" room 111",         "text 515,-250 \"41\" room 110",
    "text 515,-265 \"PO-778\" room 110",
};

// Two items; their tax and end mark never appear.
const Ops TotalsAndTwoItems = {
    "align right",
    "text 620,-725 \"13.00\" room 96",
    "text 620,-740 \"1.07\" room 89",
    "align left",
    "text 25,-380 \"2\" room 55",
    "text 85,-380 \"BOLT\" room 60",
    "text 150,-380 \"Hex bolt 1/4 in\" room 280",
    "text 435,-380 \"2.50\" room 75",
    "text 560,-380 \"5.00\" room 65",
    "text 25,-395 \"1\" room 55",
    "text 85,-395 \"SAW\" room 60",
    "text 150,-395 \"\" room 280",
    "text 435,-395 \"8.00\" room 75",
    "text 560,-395 \"8.00\" room 65",
};

// Gives each test a fresh invoice, surface and host. Tests choose the state through HeaderPresent
// and ItemsPresent, then compare the drawing with a sum of the lists above.
class InvoicePage : public ::testing::Test {
protected:
    // Fills in the texts but leaves both presence flags alone, so a test that sets neither sees
    // the bare form. The customer's third value, the PO box, is empty here.
    InvoicePage() {
        TempShop::WriteFile("win_f2.pas", "41\r\n");
        test::SampleInvoice()
            .Customer({"A100", "Acme Hardware", "", "12 Elm Street", "Springfield IL 62701"})
            .InvoiceDate("03/05/94")
            .OrderDate("03/01/94")
            .PurchaseOrder("PO-778")
            .Totals("13.00", "1.07", "$ 14.07")
            .Into(invoice);
    }

    // Stores the items without setting ItemsPresent; the test does that itself. Into must leave
    // the fields not named here as they are, because a PO box set before this call is still
    // expected on the page.
    void AddTwoItems() {
        test::SampleInvoice()
            .Items({{"2", "BOLT", "Hex bolt 1/4 in", "2.50", "0.41", "5.00", ""},
                    {"1", "SAW", "", "8.00", "0.66", "8.00", "END"}})
            .Into(invoice);
    }

    // Clearing first makes the result hold this drawing alone, so a test may draw several times.
    // The result is a copy that later drawings cannot change.
    Ops Draw() {
        surface.Clear();
        DrawCurrentInvoicePage(surface, invoice, logo, host);
        return surface.Ops();
    }

    // Declared first, so it exists before the constructor body writes win_f2.pas and outlives the
    // other members.
    TempShop shop;
    FakeHost host;
    CurrentInvoice invoice;
    Logo logo;
    RecordingSurface surface;
};

TEST_F(InvoicePage, NothingComposedShowsOnlyTheFormAndReadsNoInvoiceNumber) {
    std::remove("win_f2.pas");  // a read would stop the program
    EXPECT_EQ(Draw(), PageStart + Frame + LabelFontReleased + PageEnd);
    EXPECT_EQ(invoice.InvoiceNumberText, "");
    EXPECT_THAT(host.Log(), ::testing::IsEmpty());
}

TEST_F(InvoicePage, HeaderOnlyShowsBillToAndInvoiceFactsButNoTotals) {
    invoice.HeaderPresent = true;
    EXPECT_EQ(Draw(), PageStart + Frame + HeaderWithoutPOBox + LabelFontReleased + PageEnd);
    // Drawing also stores the number it read in the invoice, without the line end that the file
    // holds after it.
    EXPECT_EQ(invoice.InvoiceNumberText, "41");
}

TEST_F(InvoicePage, ItemsWithoutPOBoxShowRowsSubtotalTaxAndGrandTotal) {
    invoice.HeaderPresent = true;
    invoice.ItemsPresent = true;
    AddTwoItems();
    EXPECT_EQ(Draw(), PageStart + Frame + HeaderWithoutPOBox + TotalsAndTwoItems +
                          LabelFontReleased + GrandTotal + PageEnd);
    // The height starts at -365 and drops 15 for each item: -365 - 2 * 15 = -395, the height of
    // the last row.
    EXPECT_EQ(ItemRowY(invoice.Items.Size()), -395);
}

TEST_F(InvoicePage, ItemsWithPOBoxMoveAddressAndCityDownOneLine) {
    invoice.HeaderPresent = true;
    invoice.ItemsPresent = true;
    invoice.Customer.POBox = "PO Box 12";
    AddTwoItems();
    EXPECT_EQ(Draw(), PageStart + Frame + HeaderWithPOBox + TotalsAndTwoItems + LabelFontReleased +
                          GrandTotal + PageEnd);
}

TEST_F(InvoicePage, ItemsPresentBeforeAnyItemIsStoredShowsTotalsWithoutRows) {
    invoice.HeaderPresent = true;
    invoice.ItemsPresent = true;
    invoice.Items = LineItemList();
    // The first four operations are the right alignment, the subtotal, the tax and the return to
    // left alignment. Reordering TotalsAndTwoItems would break this cut.
    const Ops totalsOnly(TotalsAndTwoItems.begin(), TotalsAndTwoItems.begin() + 4);
    EXPECT_EQ(Draw(), PageStart + Frame + HeaderWithoutPOBox + totalsOnly + LabelFontReleased +
                          GrandTotal + PageEnd);
    // With no items the height stays at its start, one step above the first row at -380.
    EXPECT_EQ(ItemRowY(invoice.Items.Size()), -365);
}

TEST_F(InvoicePage, TwentyTwoItemsRunOnDownAcrossTheRuleWithoutLimit) {
    invoice.HeaderPresent = true;
    invoice.ItemsPresent = true;
    invoice.Items = LineItemList();
    for (int n = 1; n <= 22; ++n) {
        invoice.Items.Append({std::to_string(n), "C", "D", "1.00", "0.00", "1.00", ""});
    }
    Ops rows;
    for (const std::string& op : Draw()) {
        // Only the quantity column starts at 25, so this picks one operation for each row.
        if (op.rfind("text 25,", 0) == 0)
            rows.push_back(op);
    }
    ASSERT_EQ(rows.size(), 22u);
    EXPECT_EQ(rows[0], "text 25,-380 \"1\" room 55");
    EXPECT_EQ(rows[1], "text 25,-395 \"2\" room 55");
    EXPECT_EQ(rows[20], "text 25,-680 \"21\" room 55");  // the last row above the rule at -700
    EXPECT_EQ(rows[21], "text 25,-695 \"22\" room 55");  // on the rule and the grey band below it
    EXPECT_EQ(ItemRowY(invoice.Items.Size()), -695);
    EXPECT_EQ(surface.Ops().back(), "restore");
}

TEST_F(InvoicePage, LogoIsDrawnFirstOnePixelPerUnitOnlyWhileVisible) {
    // The stride is 150 pixels * 4 bytes = 600. The expected rectangle follows from the sides: 20
    // + 150 = 170 and -25 - 60 = -85.
    logo.LogoBitmap = Bitmap{150, 60, 32, 600, {}, std::vector<std::uint8_t>(600 * 60)};
    logo.LogoWidth = 150;
    logo.LogoHeight = 60;
    EXPECT_EQ(Draw(), PageStart + Ops{"bitmap 20,-25,170,-85 150x60"} + Frame + LabelFontReleased +
                          PageEnd);

    invoice.LogoVisible = false;  // as during an invoice entry
    EXPECT_EQ(Draw(), PageStart + Frame + LabelFontReleased + PageEnd);

    invoice.LogoVisible = true;
    // The sides stay set and the logo is visible again, so the missing bitmap alone keeps it off
    // the page.
    logo.LogoBitmap.reset();
    EXPECT_EQ(Draw(), PageStart + Frame + LabelFontReleased + PageEnd);
}

TEST_F(InvoicePage, HeaderValuesAreDrawnWhole) {
    invoice.HeaderPresent = true;
    invoice.InvoiceDateText = "March 5th,  1994";  // 16 characters, two blanks inside
    EXPECT_THAT(Draw(), ::testing::Contains("text 515,-220 \"March 5th,  1994\" room 110"));
}

TEST_F(InvoicePage, InvoiceNumberIsReadAfreshOnEveryDrawingWithAHeader) {
    invoice.HeaderPresent = true;
    EXPECT_THAT(Draw(), ::testing::Contains("text 515,-250 \"41\" room 110"));
    // Only the first line counts as the number; the second must not reach the page.
    TempShop::WriteFile("win_f2.pas", "57\r\nextra line\r\n");
    EXPECT_THAT(Draw(), ::testing::Contains("text 515,-250 \"57\" room 110"));
    EXPECT_EQ(invoice.InvoiceNumberText, "57");
    // An empty file gives an empty number and the page is still drawn, unlike a missing file,
    // which ends the program.
    TempShop::WriteFile("win_f2.pas", "");
    EXPECT_THAT(Draw(), ::testing::Contains("text 515,-250 \"\" room 110"));
    EXPECT_EQ(invoice.InvoiceNumberText, "");
}

TEST_F(InvoicePage, ACopyShowsTheNumberItIsGivenUnderItsMarkAndReadsNoFile) {
    std::remove("win_f2.pas");  // a read would stop the program
    invoice.HeaderPresent = true;
    invoice.ItemsPresent = true;
    invoice.InvoiceNumberText = "41";
    AddTwoItems();
    Ops plain;
    // The unmarked page must come first, because its operations are the measure for the marked
    // one.
    for (const PageMark mark : {PageMark::None, PageMark::Copy}) {
        surface.Clear();
        DrawInvoicePage(surface, invoice, logo, "1057", mark);
        const Ops& ops = surface.Ops();
        EXPECT_THAT(ops, ::testing::Contains("text 515,-250 \"1057\" room 110"));
        EXPECT_THAT(ops, ::testing::Not(::testing::Contains("text 515,-250 \"41\" room 110")));
        // Counting, rather than looking for one match, also catches a mark drawn twice.
        EXPECT_EQ(std::count(ops.begin(), ops.end(), "text 620,-150 \"COPY\" room 285"),
                  mark == PageMark::Copy ? 1 : 0);
        if (mark == PageMark::None)
            plain = ops;
        else  // the mark, right-aligned, and nothing else besides
            EXPECT_EQ(ops.size(), plain.size() + 3);
    }
    // The number passed in is only drawn; the invoice keeps its own.
    EXPECT_EQ(invoice.InvoiceNumberText, "41");
    EXPECT_THAT(host.Log(), ::testing::IsEmpty());
}

TEST_F(InvoicePage, MissingInvoiceNumberFileStopsOnlyWhenTheHeaderIsShown) {
    std::remove("win_f2.pas");
    invoice.ItemsPresent = true;  // items without a header never read the number
    AddTwoItems();
    Draw();
    EXPECT_EQ(host.Log(), Ops{});

    invoice.HeaderPresent = true;
    const FileStepCode open = CodeOfFileStep(FileStep::OpenForReading);
    // The answer must be in place before drawing, because the message appears while the page is
    // being drawn.
    host.Answer(fake::Message(RuntimeErrorText(2, open)).Ok());
    try {
        Draw();
        FAIL() << "the page was drawn without its invoice-number file";
    } catch (const ProgramEnded& ended) {
        EXPECT_EQ(ended.Code, 2);
    }
}

TEST_F(InvoicePage, SurfaceIsLeftAsTheCallerHadIt) {
    invoice.HeaderPresent = true;
    invoice.ItemsPresent = true;
    AddTwoItems();
    // A font unlike the page's own, so that its return can be told apart from a plain reset to the
    // default.
    const Font callerFont(FontSpec{12, 400, false, false, 0, "caller"});
    surface.SelectFont(&callerFont);
    surface.SetTextAlign(TextAlign::Right);
    Draw();
    EXPECT_EQ(surface.SavedDepth(), 0);
    EXPECT_EQ(surface.SelectedFont(), &callerFont);
    EXPECT_EQ(surface.Align(), TextAlign::Right);
    // Every page font was deselected before the next one was made.
    int selectedPageFonts = 0;
    // Keeps a running balance: a page font adds one, a return to the default or the caller's font
    // takes one away. Two page fonts in a row would reach 2, and two releases in a row would reach
    // -1; either fails.
    for (const std::string& op : surface.Ops()) {
        if (op.rfind("font ", 0) != 0)
            continue;
        selectedPageFonts += op == "font default" || op == "font 12/400/0/caller" ? -1 : 1;
        EXPECT_GE(selectedPageFonts, 0);
        EXPECT_LE(selectedPageFonts, 1);
    }
}

TEST(LineItemRow, LowersTheRowFirstAndDrawsFiveColumnsNeverTaxOrEndMark) {
    RecordingSurface surface;
    LineItemList items;
    // The empty price must stay empty rather than become a zero amount. The tax 9.99 appears
    // nowhere else, so it would show up if it were drawn.
    items.Append({"12", "AB 12", "Two  spaces", "", "9.99", "36.00", "END"});
    // An item with no text still takes a row and draws its five empty columns.
    items.Append({"", "", "", "", "", "", ""});
    // The caller passes the height one step above the first row. DrawItems changes it in place,
    // leaving the height of the last row drawn: -365, -380, -395.
    int rowY = -365;
    DrawItems(surface, items, rowY);
    EXPECT_EQ(rowY, -395);
    EXPECT_EQ(surface.Ops(), (Ops{
                                 "text 25,-380 \"12\" room 55",
                                 "text 85,-380 \"AB 12\" room 60",
                                 "text 150,-380 \"Two  spaces\" room 280",
                                 "text 435,-380 \"\" room 75",
                                 "text 560,-380 \"36.00\" room 65",
                                 "text 25,-395 \"\" room 55",
                                 "text 85,-395 \"\" room 60",
                                 "text 150,-395 \"\" room 280",
                                 "text 435,-395 \"\" room 75",
                                 "text 560,-395 \"\" room 65",
                             }));
}

TEST(LineItemRow, PricesShowAtLeastTwoDecimalsWhileTheItemKeepsItsText) {
    RecordingSurface surface;
    LineItemList items;
    // The cases in turn: one decimal gains a zero, a whole number gains two, a bare fraction gains
    // its leading zero, and a third decimal is kept, not rounded.
    for (const char* price : {"1234.5", "15", ".33", "0.015"})
        items.Append({"1", "C", "D", price, "0.00", "1.00", ""});
    int rowY = -365;
    DrawItems(surface, items, rowY);
    Ops prices;
    for (const std::string& op : surface.Ops()) {
        // Keeps the price column and cuts off the position, which differs from row to row, so that
        // only text and room are compared.
        if (op.rfind("text 435,", 0) == 0)
            prices.push_back(op.substr(op.find('"')));
    }
    EXPECT_EQ(prices, (Ops{"\"1234.50\" room 75", "\"15.00\" room 75", "\"0.33\" room 75",
                           "\"0.015\" room 75"}));
    // The padding happens while drawing; the stored price is not rewritten.
    EXPECT_EQ(items.begin()->Price, "1234.5");
}

}  // namespace
}  // namespace tw
