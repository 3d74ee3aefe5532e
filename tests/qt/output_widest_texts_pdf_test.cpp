// The invoice page and the report printed to PDF with the widest texts each field takes (W's,
// the widest letter, and the longest numbers), read back with `pdftotext -bbox`: no two words
// on a line overlap, and every word lies inside the room its text has on the page. Pictures of
// both (and of the page as the window shows it) are kept with the end-to-end screenshots.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "page/InvoicePage.h"
#include "platform/fake/FakeHost.h"
#include "platform/qt/QtPrinter.h"
#include "platform/qt/QtSurface.h"
#include "report/Report.h"
#include "support/PdfWords.h"
#include "support/QtTestApp.h"
#include "support/ReportFixtures.h"
#include "support/SampleInvoice.h"
#include "support/TempShop.h"

namespace tw {
namespace {

using test::LetterPdf;
using test::TempShop;
using Word = test::PdfWord;

const std::string W10(10, 'W');
const std::string W15(15, 'W');
const std::string W50(50, 'W');
const std::string Widest15 = "999999999999.99";  // a 15-character amount column

// Page units in points on LetterPdf's paper.
double Pt(int units) {
    return 36 + 0.72 * units;
}

// Words share a line when they stand on one baseline, which pdftotext shows as one top.
bool SameLine(const Word& a, const Word& b) {
    return a.Page == b.Page && std::abs(a.YMin - b.YMin) < 1.0 && std::abs(a.YMax - b.YMax) < 1.0;
}

void ExpectNoWordsOverlap(const std::vector<Word>& words) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        for (std::size_t j = i + 1; j < words.size(); ++j) {
            const Word& a = words[i];
            const Word& b = words[j];
            if (!SameLine(a, b))
                continue;
            EXPECT_TRUE(a.XMax <= b.XMin + 0.1 || b.XMax <= a.XMin + 0.1)
                << "\"" << a.Text << "\" (" << a.XMin << "-" << a.XMax << ") runs into \"" << b.Text
                << "\" (" << b.XMin << "-" << b.XMax << ") on page " << a.Page;
        }
    }
}

// A room in page units; a word belongs to the room its left end lies in.
struct Room {
    int Left;
    int Right;
};

void ExpectInsideRooms(const std::vector<Word>& words, const std::vector<Room>& rooms,
                       const std::string& line) {
    for (const Word& word : words) {
        const Room* found = nullptr;
        for (const Room& room : rooms) {
            if (word.XMin >= Pt(room.Left) - 0.5 && word.XMin < Pt(room.Right))
                found = &room;
        }
        ASSERT_NE(found, nullptr) << "\"" << word.Text << "\" at " << word.XMin << " pt on " << line
                                  << " starts in no room";
        EXPECT_LE(word.XMax, Pt(found->Right) + 0.5)
            << "\"" << word.Text << "\" on " << line << " runs out of its room " << found->Left
            << "-" << found->Right;
    }
}

std::string ScreenshotDir() {
    const std::string dir = TW_E2E_SCREENSHOTS;
    QDir().mkpath(QString::fromStdString(dir));
    return dir;
}

void KeepPages(const std::string& pdf, const std::string& stem) {
    const std::string command =
        "pdftoppm -png -r 96 '" + pdf + "' '" + ScreenshotDir() + "/" + stem + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

class WidestTextsOnPaper : public ::testing::Test {
protected:
    WidestTextsOnPaper() {
        EXPECT_EQ(
            std::system("command -v pdftotext > /dev/null && command -v pdftoppm > /dev/null"), 0)
            << "pdftotext and pdftoppm (poppler-utils) are missing";
        test::TestHost();
    }
    TempShop shop;
    QTemporaryDir out;
};

// The widest values the entry and the files take: ten characters of quantity and price, the
// fifteen of an amount's column, the largest invoice number "win_f2.pas" can advance to.
const std::string WidestInvoiceNumber = "9223372036854775807";
const std::string WidestQuantity = "9999999999";
const std::string WidestPrice = "9999999999";
const std::string WidestGrandTotal = "$ 9999999999.99";

// A cut text ends in "…", and a text is never cut but for one that ends in it.
const std::string Ellipsis = "\xE2\x80\xA6";
bool EndsInEllipsis(const std::string& word) {
    return word.size() >= Ellipsis.size() &&
           word.compare(word.size() - Ellipsis.size(), Ellipsis.size(), Ellipsis) == 0;
}

TEST_F(WidestTextsOnPaper, InvoiceWordsNeverOverlapAndKeepToTheirRooms) {
    TempShop::WriteFile("win_f2.pas", WidestInvoiceNumber + "\r\n");
    fake::FakeHost host;
    CurrentInvoice invoice =
        test::SampleInvoice()
            .Customer({W10, W50, "PO Box " + W50.substr(7), W50, W50})
            .InvoiceDate(W50)
            .OrderDate(W10)
            .PurchaseOrder(W10)
            .Totals(Widest15, Widest15, WidestGrandTotal)
            .Composed()
            .Items(
                {{WidestQuantity, W10, W50, WidestPrice, "0.00", Widest15, ""},
                 {"2", "BLADE24", "Replacement blade, 24 inch", "7.34", "0.00", "89.00", "END"}});
    const Logo logo;

    const std::string pdf = out.filePath("invoice.pdf").toStdString();
    {
        std::unique_ptr<QPrinter> printer = LetterPdf(pdf);
        QPainter painter;
        ASSERT_TRUE(painter.begin(printer.get()));
        qt::QtSurface surface(painter, printer->resolution(), printer->resolution(), QPoint());
        DrawCurrentInvoicePage(surface, invoice, logo, host);
        painter.end();
    }
    KeepPages(pdf, "widest-invoice");
    {
        QImage screen(640, 800, QImage::Format_RGB32);
        screen.fill(Qt::white);
        QPainter painter(&screen);
        qt::QtSurface surface(painter, 96, 96, QPoint());
        DrawCurrentInvoicePage(surface, invoice, logo, host);
        painter.end();
        EXPECT_TRUE(
            screen.save(QString::fromStdString(ScreenshotDir() + "/widest-invoice-screen.png")));
    }

    const std::vector<Word> words = test::ReadPdfWords(pdf).Words;
    ASSERT_GT(words.size(), 30u);
    ExpectNoWordsOverlap(words);

    // The rooms of each line, by its y: labels right-aligned up to 510 from the bar at 330.
    const Room label{335, 510};
    // Nothing reaches the frame's right rule at 630.
    const Room value{514, 625};
    const Room billTo{30, 295};
    const std::vector<Room> rows = {{25, 80}, {85, 145}, {150, 430}, {435, 510}, {560, 625}};
    struct Line {
        int Y;
        std::vector<Room> Rooms;
    };
    const Line lines[] = {
        {-200, {billTo}},
        {-220, {label, value}},
        {-230, {billTo}},
        {-235, {label, value}},
        {-245, {billTo}},
        {-250, {label, value}},
        {-260, {billTo}},
        {-265, {label, value}},
        {-275, {billTo}},
        {-285, {label, value}},
        {-358, {{20, 85}, {90, 225}, {230, 435}, {440, 560}, {565, 625}}},
        {-380, rows},
        {-395, rows},
        {-725, {{460, 540}, {520, 620}}},
        {-740, {{75, 444}, {503, 540}, {520, 620}}},
        {-772, {{450, 535}, {540, 625}}},
    };
    // A word belongs to the nearest line that has a room where it starts: one drawn in a
    // smaller font than its line's starts a little lower.
    auto startsInRoomOf = [](const Word& word, const Line& line) {
        for (const Room& room : line.Rooms) {
            if (word.XMin >= Pt(room.Left) - 0.5 && word.XMin < Pt(room.Right))
                return true;
        }
        return false;
    };
    auto lineOf = [&](const Word& word) {
        const Line* best = nullptr;
        for (const Line& line : lines) {
            const double off = std::abs(word.YMin - Pt(-line.Y));
            if (off < 6.0 && startsInRoomOf(word, line) &&
                (!best || off < std::abs(word.YMin - Pt(-best->Y))))
                best = &line;
        }
        return best;
    };
    std::size_t checked = 0;
    for (const Line& line : lines) {
        std::vector<Word> on;
        for (const Word& word : words) {
            if (lineOf(word) == &line)
                on.push_back(word);
        }
        EXPECT_FALSE(on.empty()) << "no words at y " << line.Y;
        ExpectInsideRooms(on, line.Rooms, "the line at y " + std::to_string(line.Y));
        checked += on.size();
    }
    EXPECT_EQ(checked, words.size()) << "words on lines the test does not know";
    // Texts that fit keep their places and their full width: the second row as typed.
    for (const char* text : {"BLADE24", "Replacement", "7.34", "89.00"}) {
        bool seen = false;
        for (const Word& word : words) seen = seen || word.Text == text;
        EXPECT_TRUE(seen) << text;
    }
    // Every number whole: the invoice number, quantity, price (with two decimals), the line's
    // total, the sub total and the tax (both Widest15) and the grand total after its "$".
    for (const std::string& number : {WidestInvoiceNumber, WidestQuantity, WidestPrice + ".00",
                                      Widest15, WidestGrandTotal.substr(2)}) {
        int seen = 0;
        for (const Word& word : words) seen += word.Text == number;
        EXPECT_GE(seen, number == Widest15 ? 3 : 1) << number << " is not printed whole";
    }
    // The identifiers whole: the account number, the purchase order and the code of ten W's, the
    // company name of fifty. The other W's that do not fit are cut, each ending in "…".
    int tens = 0, fifties = 0;
    for (const Word& word : words) {
        tens += word.Text == W10;
        fifties += word.Text == W50;
    }
    EXPECT_EQ(tens, 4) << "the account number, the order date, the purchase order and the code";
    EXPECT_EQ(fifties, 1) << "the company name";
    int cut = 0;
    for (const Word& word : words) {
        if (word.Text.find('W') == std::string::npos)
            continue;
        if (EndsInEllipsis(word.Text)) {
            ++cut;
            EXPECT_EQ(word.Text.find_first_not_of('W'), word.Text.size() - Ellipsis.size())
                << word.Text;
        } else {
            EXPECT_TRUE(word.Text == W10 || word.Text == W50)
                << "\"" << word.Text << "\" is cut without a \"…\"";
        }
    }
    EXPECT_EQ(cut, 5) << "the PO box, the address, the city, the invoice date and the item's "
                         "description";
}

TEST_F(WidestTextsOnPaper, ReportWordsNeverOverlapAndKeepToTheirRooms) {
    TempShop::WriteFile("win_f1.pas", test::CustomerLines(W50, W50) +
                                          test::CustomerLines("A100", "Harbor Hardware"));
    std::string database;
    for (int n = 0; n < 3; ++n) {
        database += test::InvoiceRecord(
            "99999999999999" + std::to_string(n), W50,
            {{"9999999999", W10, W50, Widest15, Widest15, ""},
             {"2", "BLADE24", "Replacement blade, 24 inch", "89.00", "7.34", ""}},
            true, W15);
    }
    database += test::InvoiceRecord(
        "1001", "A100", {{"2", "BLADE24", "Replacement blade, 24 inch", "89.00", "7.34", ""}}, true,
        "12/02/26");
    TempShop::WriteFile("win_f6.pas", database);

    const std::string pdf = out.filePath("report.pdf").toStdString();
    std::unique_ptr<Printer> printer = std::make_unique<qt::QtPrinter>(LetterPdf(pdf), 1);
    printer->StartDocument();
    DrawReportOnPrinter(test::TestHost(), *printer);
    printer->EndDocument();
    printer.reset();
    KeepPages(pdf, "widest-report");

    const std::vector<Word> words = test::ReadPdfWords(pdf).Words;
    ASSERT_GT(words.size(), 40u);
    ExpectNoWordsOverlap(words);

    // The columns, the same for the headings and the rows; a line of totals has its label
    // from 205 (from 40 for the report's) to 400 and the amounts in their columns.
    const std::vector<Room> columns = {{40, 85},   {90, 145},  {150, 195}, {205, 280},
                                       {285, 400}, {410, 460}, {470, 540}, {550, 620}};
    const std::vector<Room> totals = {{40, 85}, {205, 400}, {410, 460}, {470, 540}, {550, 620}};
    std::vector<bool> done(words.size(), false);
    int wholeAccounts = 0, cut = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (done[i])
            continue;
        std::vector<Word> line;
        std::string texts;
        for (std::size_t j = i; j < words.size(); ++j) {
            if (!done[j] && SameLine(words[i], words[j])) {
                done[j] = true;
                line.push_back(words[j]);
                texts += words[j].Text + " ";
            }
        }
        std::vector<Room> rooms = columns;
        if (texts.find("INVOICE") != std::string::npos) {
            rooms = {{20, 620}};
        } else if (texts.find("No.:") != std::string::npos ||
                   texts.find("Company:") != std::string::npos) {
            // The label, then its value from a blank past the label's end to the rule's end.
            double labelEnd = 0;
            for (const Word& word : line) {
                if (word.Text == "No.:" || word.Text == "Company:")
                    labelEnd = word.XMax;
            }
            const int valueLeft = static_cast<int>((labelEnd - 36) / 0.72);
            rooms = {{40, valueLeft}, {valueLeft + 1, 620}};
            EXPECT_GE(line.back().XMin, std::max(Pt(140), labelEnd + 2.0)) << texts;
            wholeAccounts += line.back().Text == W50;
        } else if (texts.find("total") != std::string::npos) {
            rooms = totals;
        } else if (texts.find("posted invoice") != std::string::npos) {
            rooms = {{40, 400}, {410, 460}, {470, 540}, {550, 620}};
        } else if (texts.rfind("Page ", 0) == 0) {
            rooms = {{40, 620}};  // the page's foot, right-aligned at 620
        }
        for (const Word& word : line) cut += EndsInEllipsis(word.Text);
        ExpectInsideRooms(line, rooms, "the line \"" + texts + "\"");
    }
    // The account number and the company name of fifty W's whole, the code of ten whole in
    // every row; only the descriptions and the dates too wide for their columns cut.
    EXPECT_EQ(wholeAccounts, 2);
    EXPECT_EQ(
        std::count_if(words.begin(), words.end(), [](const Word& w) { return w.Text == W10; }), 3);
    EXPECT_EQ(cut, 9) << "three descriptions and the dates of six rows";
}

// The report's pages drawn as the window would draw them, at 96 dpi, into images.
class ImagePages : public ReportPages {
public:
    int PageHeight() const override { return 1000; }
    Surface& StartPage() override {
        images_.emplace_back(640, 960, QImage::Format_RGB32);
        images_.back().fill(Qt::white);
        painter_.emplace(&images_.back());
        surface_.emplace(*painter_, 96, 96, QPoint());
        return *surface_;
    }
    void EndPage() override {
        surface_.reset();
        painter_.reset();
    }
    const std::vector<QImage>& Images() const { return images_; }

private:
    std::vector<QImage> images_;
    std::optional<QPainter> painter_;
    std::optional<qt::QtSurface> surface_;
};

TEST_F(WidestTextsOnPaper, ReportHeadingRuleLiesBelowTheHeadingsLetters) {
    TempShop::WriteFile("win_f1.pas", test::CustomerLines("A100", "Harbor Hardware"));
    TempShop::WriteFile("win_f6.pas", "");
    ImagePages pages;
    DrawReport(test::TestHost(), pages);
    ASSERT_EQ(pages.Images().size(), 1u);
    const QImage& page = pages.Images()[0];
    // The headings hang from y -95 (91 px); the rule runs from x 40 to 620 (38 to 595 px).
    auto darkInRow = [&page](int row, int fromX, int toX) {
        int dark = 0;
        for (int x = fromX; x <= toX; ++x) dark += qGray(page.pixel(x, row)) < 128;
        return dark;
    };
    int rule = -1;
    for (int row = 91; row < 140 && rule < 0; ++row) {
        if (darkInRow(row, 38, 595) > 500)
            rule = row;
    }
    ASSERT_GT(rule, 0) << "no rule under the headings";
    int lowestLetter = -1;
    for (int row = 91; row < rule; ++row) {
        if (darkInRow(row, 38, 595) > 0)
            lowestLetter = row;
    }
    ASSERT_GT(lowestLetter, 91) << "no headings above the rule";
    EXPECT_LT(lowestLetter, rule - 1) << "the rule touches the headings' letters";
    EXPECT_NEAR(rule, 107, 1) << "the rule stands just below the headings' cells (y -111)";
    EXPECT_TRUE(page.save(QString::fromStdString(ScreenshotDir() + "/report-screen.png")));
}

}  // namespace
}  // namespace tw
