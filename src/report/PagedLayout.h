// What every printed list shares (the invoice report, Unpaid Invoices, the statement): pages
// that begin with a title, end with "Page N of M", and take blocks that go on to the next
// page under their head marked "(continued)"; columns of texts fitted into their rooms. Not
// responsible for what a block holds, nor for reading the data files.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Font.h"
#include "platform/Printer.h"
#include "platform/Surface.h"

namespace tw {

// Where a printed list's pages go: a printer's started document, or a test's or a benchmark's
// pages. The list decides where a page ends; the pages only know how tall they are.
class ReportPages {
public:
    virtual ~ReportPages() = default;
    // Height of a page's printable area in page units; the drawing's origin is its top.
    virtual int PageHeight() const = 0;
    // A new page to draw on; valid until EndPage.
    virtual Surface& StartPage() = 0;
    virtual void EndPage() = 0;
};

// The pages of a printer's started document.
class PrinterPages : public ReportPages {
public:
    explicit PrinterPages(Printer& printer) : printer_(printer) {}
    int PageHeight() const override { return printer_.PrintableHeight(); }
    Surface& StartPage() override;
    void EndPage() override { printer_.EndPage(); }

private:
    Printer& printer_;
};

// Every page's foot tells how many there are, so a list is laid out twice: `layOut` first on
// pages that draw nothing, with 0 for the count, then on `pages` with the count it gave.
// `layOut` gives the number of pages it started.
void DrawCountingPages(ReportPages& pages, const std::function<int(ReportPages&, int)>& layOut);

// Every line of a list stands at least one cell below the one above it, so no descender
// reaches the capitals of the next line.
inline constexpr int ListFontHeight = 15;
inline constexpr int ListLeft = 40;     // labels, the rules' left end
inline constexpr int ListValueX = 140;  // a value after its label
inline constexpr int ListRight = 620;   // the rules' right end; no text reaches past it
// From the column headings down to their rule: just below their cells, so the rule clears
// their letters, descenders included; then to the first line under it.
inline constexpr int RuleBelowHeadings = ListFontHeight + 1;
inline constexpr int LinesBelowRule = 5;
// From an account line down to its company line, and from there down to the headings.
inline constexpr int CompanyBelowAccount = ListFontHeight;
inline constexpr int HeadingsBelowCompany = 30;
// From an account's head down to the place of its first line.
inline constexpr int AccountHeadDepth =
    CompanyBelowAccount + HeadingsBelowCompany + RuleBelowHeadings + LinesBelowRule;

// The font of a list's lines, headings and figures.
Font MakeListFont();

enum class CellKind { Text, Identifier, Number };

struct Column {
    std::string_view Heading;
    int Left;
    int Right;
    bool RightAligned;
};

// A text in its column: left-aligned at its left, or right-aligned at its right.
struct Cell {
    std::size_t Column;
    std::string_view Text;
    CellKind Kind;
};

// A left-aligned text in its room; an identifier is an account number or a code.
void DrawInRoom(Surface& surface, int x, int y, std::string_view text, int roomRight,
                CellKind kind = CellKind::Text);

// The cells of one line: the left-aligned ones first, then the right-aligned ones under one
// change of the alignment, which every text of a row would otherwise cost twice.
void DrawCells(Surface& surface, int y, std::span<const Column> columns,
               std::span<const Cell> cells);

// A label and the value after it, the value at ListValueX unless the label reaches past it;
// the label's room ends where the value begins. A `mark` follows the value a blank after it,
// or ends at ListRight when the value is too wide, which then leaves it Gap.
void DrawLabelled(Surface& surface, int y, std::string_view label, std::string_view value,
                  std::size_t longest, std::string_view mark = {});

class PagedLayout {
public:
    // Starts the first page, with the title at the top left and `titleNote` (when not empty)
    // at the right of its line. `pageCount` is the M of each page's "Page N of M" foot; 0
    // draws no foot (for a run that only counts the pages).
    PagedLayout(ReportPages& pages, int pageCount, std::string_view title,
                std::string_view titleNote = {});
    PagedLayout(const PagedLayout&) = delete;
    PagedLayout& operator=(const PagedLayout&) = delete;

    Surface& Page() { return *surface_; }
    // Where the next line stands; lines go down the page as y falls.
    int Y() const { return y_; }
    void MoveDown(int units) { y_ -= units; }
    // Whether a line reaching down to `lowestY` stays clear of the foot.
    bool Fits(int lowestY) const;
    // True on the run that only counts the pages: then texts need not be drawn.
    bool Counting() const { return pageCount_ == 0; }
    bool PageHasBlock() const { return pageHasBlock_; }

    // Ends this page and starts the next, without the title, at its top.
    void NextPage();

    // Begins a block `depth` deep down to its first line: on a new page when it does not fit
    // here, unless it is the first block on this page (moving it on would find no taller
    // page). `drawHead` draws the block's head at Y() and moves down past it; it is called
    // again, with true, at the top of each page the block goes on to.
    void StartBlock(int depth, std::function<void(bool continued)> drawHead);
    // Makes room for a line `depth` deep in the block begun last: when it does not fit and
    // is not the first line under the block's headings, the block goes on at the top of the
    // next page. Gives whether the line stands right under the headings.
    bool PlaceLine(int depth);
    // The column headings at Y() and the rule under them; the block's lines follow.
    void DrawHeadingsAndRule(std::span<const Column> columns);
    // An account's head: "Account No.:" (marked "(continued)" on the pages it goes on to),
    // "    Company:", then the headings and their rule, AccountHeadDepth deep.
    void DrawAccountHead(std::string_view account, std::string_view company, bool continued,
                         std::span<const Column> columns);

    // Ends the last page.
    void Finish();
    int PagesStarted() const { return pageNumber_; }

private:
    void StartPage(bool withTitle);
    void EndPage();

    ReportPages& pages_;
    const int pageCount_;
    std::string title_;
    std::string titleNote_;
    Font bodyFont_;
    Surface* surface_ = nullptr;
    const Font* fontBefore_ = nullptr;
    int pageNumber_ = 0;
    int y_ = 0;
    bool pageHasBlock_ = false;
    bool linesStartHere_ = false;  // no line drawn yet under the headings on this page
    std::function<void(bool)> drawHead_;
};

}  // namespace tw
