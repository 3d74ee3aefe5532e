// A report longer than a page goes on over as many pages as it needs: no row lost, a block's
// account line marked "(continued)", its company line and the column headings again over its
// continued rows, every page numbered at its foot, every line inside the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/fake/FakeHost.h"
#include "support/ReportFixtures.h"
#include "support/TempShop.h"

namespace tw::test {
namespace {

using Lines = std::vector<std::string>;
constexpr int BodyFontHeight = 15;
// Nothing but the foot comes below this far above the page's bottom edge.
constexpr int FootDepth = 25;

// A row of an invoice's items: its date stands at 90.
bool IsRow(const std::string& line) {
    return line.find(" 90=") != std::string::npos && line != Headings;
}

bool IsTotal(const std::string& line) {
    return line.find("=Invoice total") != std::string::npos ||
           line.rfind("205=Customer total", 0) == 0;
}

class ReportPageBreakTest : public ::testing::Test {
protected:
    TempShop shop;
    fake::FakeHost host;

    std::vector<std::vector<std::string>> Draw(int pageHeight) {
        RecordedPages pages(pageHeight);
        DrawReport(host, pages);
        EXPECT_FALSE(pages.Open());
        return pages.Pages();
    }

    static Lines Rows(const std::vector<std::vector<std::string>>& pages) {
        Lines rows;
        for (const auto& page : pages) {
            for (const std::string& line : TextLines(page)) {
                if (IsRow(line))
                    rows.push_back(line);
            }
        }
        return rows;
    }
};

std::vector<FixtureItem> Items(int count, int first) {
    std::vector<FixtureItem> items;
    for (int i = 0; i < count; ++i) {
        items.push_back({std::to_string(first + i), "C", "Row " + std::to_string(first + i), "1.00",
                         "0.00", ""});
    }
    return items;
}

std::string Row(int n) {
    return RowLine(n <= 3   ? "1001"
                   : n <= 6 ? "1002"
                   : n <= 9 ? "1003"
                            : "1004",
                   std::to_string(n), "C", "Row " + std::to_string(n), "0.00", "1.00", "03/05/94");
}

std::string ContinuedLine(const std::string& account, int markX) {
    return AccountLine(account) + " " + std::to_string(markX) + "=(continued)";
}

std::string Foot(int page, int pages) {
    return "620=Page " + std::to_string(page) + " of " + std::to_string(pages);
}

TEST_F(ReportPageBreakTest, ABlockGoesOnUnderItsMarkedAccountLineAndABlockThatDoesNotFitMovesOn) {
    // A page 330 high keeps its lines above -305, clear of the foot at -315: it holds the first
    // block, nine rows and three invoices' totals (the last at -281, its text down to -296); the
    // tenth row goes on at the top of the next page under the block's account line marked
    // "(continued)", its company line and the headings.
    TempShop::WriteFile("win_f1.pas", CustomerLines("A100", "Acme") +
                                          CustomerLines("B200", "Bolt") +
                                          CustomerLines("C300", "Cogs"));
    TempShop::WriteFile("win_f6.pas", InvoiceRecord("1001", "A100", Items(3, 1)) +
                                          InvoiceRecord("1002", "A100", Items(3, 4)) +
                                          InvoiceRecord("1003", "A100", Items(3, 7)) +
                                          InvoiceRecord("1004", "A100", Items(3, 10)) +
                                          InvoiceRecord("1005", "C300", Items(1, 1)));
    const auto pages = Draw(330);
    ASSERT_EQ(pages.size(), 3u);

    Lines first = {"-20:20=INVOICE  REPORT", "-50:" + AccountLine("A100"),
                   "-65:" + CompanyLine("Acme"), "-95:" + Headings};
    int y = -116;
    for (int n = 1; n <= 9; ++n) {
        first.push_back(std::to_string(y) + ":" + Row(n));
        y -= 15;
        if (n % 3 == 0) {
            first.push_back(std::to_string(y) + ":" +
                            InvoiceTotalLine(Row(n).substr(3, 4), "0.00"));
            y -= 15;
        }
    }
    first.push_back("-315:" + Foot(1, 3));
    EXPECT_EQ(TextLines(pages[0], true), first);

    // The mark stands a blank after the account number (140 + 30 + 4). The block ends with its
    // total under a rule; B200 has no rows: its block fits below (rule at -303).
    EXPECT_EQ(
        TextLines(pages[1], true),
        (Lines{"-50:" + ContinuedLine("A100", 174), "-65:" + CompanyLine("Acme"), "-95:" + Headings,
               "-116:" + Row(10), "-131:" + Row(11), "-146:" + Row(12),
               "-161:" + InvoiceTotalLine("1004", "0.00"),
               "-182:" + BlockTotalLine("0.00", "39.96", "43.24"), "-242:" + AccountLine("B200"),
               "-257:" + CompanyLine("Bolt"), "-287:" + Headings, "-315:" + Foot(2, 3)}));
    EXPECT_NE(std::find(pages[1].begin(), pages[1].end(), "line 40,-111 620,-111"), pages[1].end());
    EXPECT_NE(std::find(pages[1].begin(), pages[1].end(), "line 410,-179 620,-179"),
              pages[1].end());
    EXPECT_NE(std::find(pages[1].begin(), pages[1].end(), "line 40,-303 620,-303"), pages[1].end());

    // C300's block with its first row would reach -389: it starts the next page, and the
    // report's total follows it there, counting each of the five invoices once.
    EXPECT_EQ(TextLines(pages[2], true),
              (Lines{"-50:" + AccountLine("C300"), "-65:" + CompanyLine("Cogs"), "-95:" + Headings,
                     "-116:" + RowLine("1005", "1", "C", "Row 1", "0.00", "1.00", "03/05/94"),
                     "-131:" + InvoiceTotalLine("1005", "0.00"),
                     "-152:" + BlockTotalLine("0.00", "9.99", "10.81"),
                     "-185:" + ReportTotalLine("5 posted invoices", "0.00", "49.95", "54.05"),
                     "-315:" + Foot(3, 3)}));
    EXPECT_NE(std::find(pages[2].begin(), pages[2].end(), "line 40,-182 620,-182"), pages[2].end());
    for (const auto& page : pages) {
        EXPECT_EQ(page.front(), "save");
        EXPECT_EQ(page.back(), "restore");
    }
}

TEST_F(ReportPageBreakTest, AWideAccountNumberLeavesRoomForTheMark) {
    // 50 W's (600 units), as long as the new-account dialog takes, are condensed whole to end
    // a gap before the mark, which ends at 620.
    const std::string wide(50, 'W');
    TempShop::WriteFile("win_f1.pas", CustomerLines(wide, "Wide"));
    TempShop::WriteFile("win_f6.pas", InvoiceRecord("1001", wide, Items(3, 1)));
    const auto pages = Draw(190);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_NE(std::find(pages[1].begin(), pages[1].end(), "text 40,-50 \"Account No.:\" room 100"),
              pages[1].end());
    EXPECT_NE(std::find(pages[1].begin(), pages[1].end(),
                        "text 140,-50 \"" + wide + "\" room 400 at 66%"),
              pages[1].end());
    EXPECT_NE(std::find(pages[1].begin(), pages[1].end(), "text 545,-50 \"(continued)\" room 75"),
              pages[1].end());
}

TEST_F(ReportPageBreakTest, NoRowLostAndEveryLineInsideThePageAtAnyHeight) {
    const GeneratedShop generated = MakeGeneratedShop(40, 300);
    TempShop::WriteFile("win_f1.pas", generated.Customers);
    TempShop::WriteFile("win_f6.pas", generated.Database);
    const Lines allRows = Rows(Draw(1000000));
    ASSERT_GT(allRows.size(), 400u);

    // 156 holds exactly one block's head, one row and the foot; 166 a little more.
    for (int height : {156, 166, 300, 1050}) {
        SCOPED_TRACE("page height " + std::to_string(height));
        const auto pages = Draw(height);
        EXPECT_EQ(Rows(pages), allRows);
        EXPECT_GT(pages.size(), 1u);
        std::string lastAccountLine;
        for (std::size_t p = 0; p < pages.size(); ++p) {
            SCOPED_TRACE("page " + std::to_string(p + 1));
            const Lines lines = TextLines(pages[p]);
            ASSERT_GE(lines.size(), 2u);
            // The title on the first page only; every page opens with a block's account line,
            // and one that goes on from the page before says so; only the report's total may
            // stand on a last page of its own.
            EXPECT_EQ(lines[0] == "20=INVOICE  REPORT", p == 0);
            const std::string& opening = lines[p == 0 ? 1 : 0];
            const bool totalAlone =
                p + 1 == pages.size() && lines.size() == 2 && opening.rfind("40=All ", 0) == 0;
            EXPECT_TRUE(opening.rfind("40=Account No.:", 0) == 0 || totalAlone) << opening;
            if (opening.find("=(continued)") != std::string::npos) {
                EXPECT_EQ(opening.substr(0, opening.rfind(' ')), lastAccountLine) << opening;
            }
            // Rows stand only under headings drawn on the same page.
            bool headingsSeen = false;
            for (const std::string& line : lines) {
                if (line == Headings)
                    headingsSeen = true;
                if (IsRow(line) || IsTotal(line)) {
                    EXPECT_TRUE(headingsSeen) << line;
                }
                if (line.rfind("40=Account No.:", 0) == 0 &&
                    line.find("=(continued)") == std::string::npos)
                    lastAccountLine = line;
            }
            EXPECT_EQ(lines.back(), Foot(static_cast<int>(p + 1), static_cast<int>(pages.size())));
            for (const std::string& op : pages[p]) {
                TextOp text;
                if (ParseText(op, text)) {
                    EXPECT_LE(text.Y, 0) << op;
                    EXPECT_GE(text.Y - BodyFontHeight, -height) << op;
                    if (text.Text.rfind("Page ", 0) != 0) {
                        EXPECT_GE(text.Y - BodyFontHeight, -height + FootDepth) << op;
                    }
                } else if (op.rfind("line ", 0) == 0) {
                    int x1, y1, x2, y2;
                    ASSERT_EQ(std::sscanf(op.c_str(), "line %d,%d %d,%d", &x1, &y1, &x2, &y2), 4);
                    EXPECT_EQ(y1, y2) << op;
                    EXPECT_LE(y1, 0) << op;
                    EXPECT_GE(y1, -height) << op;
                }
            }
        }
    }
}

TEST_F(ReportPageBreakTest, PageTooShortForABlockStillEndsWithEveryRow) {
    TempShop::WriteFile("win_f1.pas",
                        CustomerLines("A100", "Acme") + CustomerLines("B200", "Bolt"));
    TempShop::WriteFile("win_f6.pas", InvoiceRecord("1001", "A100", Items(3, 1)) +
                                          InvoiceRecord("1002", "B200", Items(2, 4)));
    const auto pages = Draw(40);
    EXPECT_EQ(Rows(pages), (Lines{Row(1), Row(2), Row(3),
                                  RowLine("1002", "4", "C", "Row 4", "0.00", "1.00", "03/05/94"),
                                  RowLine("1002", "5", "C", "Row 5", "0.00", "1.00", "03/05/94")}));
    // One block with its first row, or one continued row or total, per page: A100 with row 1,
    // rows 2 and 3, the invoice's and the block's totals; B200 likewise with two rows; the
    // report's total.
    EXPECT_EQ(pages.size(), 10u);
}

TEST_F(ReportPageBreakTest, EveryCopyIsOneDocumentWithAllItsPages) {
    TempShop::WriteFile("win_f1.pas", CustomerLines("A100", "Acme"));
    TempShop::WriteFile("win_f6.pas", InvoiceRecord("1001", "A100", Items(3, 1)) +
                                          InvoiceRecord("1002", "A100", Items(3, 4)) +
                                          InvoiceRecord("1003", "A100", Items(3, 7)) +
                                          InvoiceRecord("1004", "A100", Items(3, 10)));
    host.Answer(fake::PrintSetupAnswer::Copies(2, 300));
    PrintReport(host);
    ASSERT_EQ(host.Printed().size(), 2u);
    for (const fake::PrintedDocument& document : host.Printed()) {
        ASSERT_EQ(document.Pages.size(), 2u);
        EXPECT_EQ(Rows(document.Pages).size(), 12u);
        EXPECT_EQ(document.Pages, host.Printed()[0].Pages);
    }
    Lines frame;
    for (const std::string& line : host.Log()) {
        if (line.rfind("document", 0) == 0 || line.rfind("page", 0) == 0)
            frame.push_back(line);
    }
    EXPECT_EQ(frame, (Lines{"document-start", "page-start", "page-end", "page-start", "page-end",
                            "document-end", "document-start", "page-start", "page-end",
                            "page-start", "page-end", "document-end"}));
}

}  // namespace
}  // namespace tw::test
