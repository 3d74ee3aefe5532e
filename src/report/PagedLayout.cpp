/*
 * Lays a list out down its pages, y falling from the top, by running the same callback twice:
 * first on a surface that draws nothing, to learn the page count, then on the real pages.
 * PagedLayout holds the open page's surface, the current y and the head of the block begun last.
 * StartBlock and PlaceLine compare a depth with the room above the foot and turn the page when it
 * is too small; PlaceLine then draws the head again. The constructor opens the first page, and the
 * caller must end with Finish, as no destructor closes the last one.
 */
#include "report/PagedLayout.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "page/PageFonts.h"
#include "page/PageRoom.h"

namespace tw {

namespace {

constexpr int TitleX = 20;
constexpr int TitleY = -20;
constexpr int TitleFontHeight = 30;
constexpr int TitleFontWeight = 800;
constexpr int BodyFontWeight = 600;
// The note beside the title ends with the title's letters, above the first block.
constexpr int TitleNoteY = TitleY - 10;

constexpr int TopY = -50;  // the first line of a page

// The foot "Page N of M" ends at the rules' right end with its cell's foot on the bottom of
// the printable area; nothing else comes within FootGap of its top.
constexpr int FootGap = 10;
constexpr int FootDepth = ListFontHeight + FootGap;

// Rounds up, so that a room in whole units is never narrower than the text measured for it.
int Ceil(double width) {
    return static_cast<int>(std::ceil(width));
}

// A surface that draws nothing, for laying a list out once only to count its pages: where a
// page ends depends on heights alone, never on how wide a text is.
class NoSurface : public Surface {
public:
    void SaveState() override {}
    void RestoreState() override {}
    void SetPageMapping() override {}
    void FillLightGrey(const PageRect&) override {}
    void DrawLine(PagePoint, PagePoint) override {}
    void SetTextAlign(TextAlign) override {}
    void SetTextBackground(TextBackground) override {}
    void DrawText(int, int, std::string_view) override {}
    double TextWidth(std::string_view) override { return 0; }
    void DrawTextInRoom(int, int, std::string_view, int) override {}
    void DrawNumberInRoom(int, int, std::string_view, int) override {}
    // PagedLayout only keeps this null as the font before its own and hands it back here, where it
    // is ignored.
    const Font* SelectFont(const Font*) override { return nullptr; }
    void StretchBitmap(const Bitmap&, const PageRect&) override {}
};

// Takes its height from the real pages, so that breaks fall where they will when drawn, and gives
// the same surface for each page. It refers to those pages and must not outlive them.
class UndrawnPages : public ReportPages {
public:
    explicit UndrawnPages(const ReportPages& pages) : pages_(pages) {}
    int PageHeight() const override { return pages_.PageHeight(); }
    Surface& StartPage() override { return surface_; }
    void EndPage() override {}

private:
    const ReportPages& pages_;
    NoSurface surface_;
};

}  // namespace

Surface& PrinterPages::StartPage() {
    printer_.StartPage();
    return printer_.PageSurface();
}

// The count holds only if `layOut` breaks pages alike in both runs. Leaving the foot out of the
// first does not shift them, since Fits keeps its room free whatever the count.
void DrawCountingPages(ReportPages& pages, const std::function<int(ReportPages&, int)>& layOut) {
    UndrawnPages counting(pages);
    const int pageCount = layOut(counting, 0);
    layOut(pages, pageCount);
}

Font MakeListFont() {
    return MakePlainFont(ListFontHeight, BodyFontWeight);
}

void DrawInRoom(Surface& surface, int x, int y, std::string_view text, int roomRight,
                CellKind kind) {
    if (kind == CellKind::Number)
        DrawNumberTo(surface, x, y, text, roomRight);
    else if (kind == CellKind::Identifier)
        DrawIdentifierTo(surface, x, y, text, roomRight, LongestCode);
    else
        DrawTextTo(surface, x, y, text, roomRight);
}

void DrawCells(Surface& surface, int y, std::span<const Column> columns,
               std::span<const Cell> cells) {
    bool right = false;
    for (const bool rightAligned : {false, true}) {
        for (const Cell& cell : cells) {
            // The cell names its column by index, which must be below the number of columns.
            const Column& column = columns[cell.Column];
            if (column.RightAligned != rightAligned)
                continue;
            if (!rightAligned) {
                DrawInRoom(surface, column.Left, y, cell.Text, column.Right, cell.Kind);
                continue;
            }
            if (!right)
                surface.SetTextAlign(TextAlign::Right);
            // Remembers that the alignment was changed, so a line without right-aligned cells
            // costs no change and any other sets it back to left once, at the end.
            right = true;
            const int room = column.Right - column.Left;
            if (cell.Kind == CellKind::Number)
                surface.DrawNumberInRoom(column.Right, y, cell.Text, room);
            else
                surface.DrawTextInRoom(column.Right, y, cell.Text, room);
        }
    }
    if (right)
        surface.SetTextAlign(TextAlign::Left);
}

void DrawLabelled(Surface& surface, int y, std::string_view label, std::string_view value,
                  std::size_t longest, std::string_view mark) {
    const int x = AfterLabel(surface, ListValueX, ListLeft + surface.TextWidth(label));
    DrawInRoom(surface, ListLeft, y, label, x);
    if (mark.empty()) {
        DrawIdentifierTo(surface, x, y, value, ListRight, longest);
        return;
    }
    const int markX = AfterLabel(surface, x, x + surface.TextWidth(value));
    // The furthest right the mark can start: one 60.2 wide takes 61 units and starts at 559 at the
    // latest. A value that leaves it no place there is held to a room ending Gap before 559.
    const int lastMarkX = ListRight - Ceil(surface.TextWidth(mark));
    if (markX <= lastMarkX) {
        DrawIdentifierTo(surface, x, y, value, markX, longest);
        DrawInRoom(surface, markX, y, mark, ListRight);
    } else {
        // The max keeps the room from ending left of where the value starts when the mark is very
        // wide.
        DrawIdentifierTo(surface, x, y, value, std::max(x, lastMarkX - Gap), longest);
        DrawInRoom(surface, lastMarkX, y, mark, ListRight);
    }
}

PagedLayout::PagedLayout(ReportPages& pages, int pageCount, std::string_view title,
                         std::string_view titleNote)
    : pages_(pages),
      pageCount_(pageCount),
      title_(title),
      titleNote_(titleNote),
      bodyFont_(MakeListFont()) {
    StartPage(true);
}

bool PagedLayout::Fits(int lowestY) const {
    // FootDepth is 25, so on a page 700 high a line may reach down to -675, while the foot's top
    // is at -685.
    return lowestY >= -pages_.PageHeight() + FootDepth;
}

void PagedLayout::StartPage(bool withTitle) {
    surface_ = &pages_.StartPage();
    ++pageNumber_;
    surface_->SaveState();
    surface_->SetPageMapping();
    surface_->SetTextAlign(TextAlign::Left);
    surface_->SetTextBackground(TextBackground::Transparent);
    if (withTitle) {
        // The note's room is its own width, and the title's ends Gap before it.
        int noteRoom = 0;
        if (!titleNote_.empty()) {
            // Widths are measured in the selected font, so the body font goes in before the note
            // is measured, ahead of the title's.
            fontBefore_ = surface_->SelectFont(&bodyFont_);
            noteRoom = Ceil(surface_->TextWidth(titleNote_));
        }
        const int titleRight = titleNote_.empty() ? ListRight : ListRight - noteRoom - Gap;
        Font titleFont = MakePlainFont(TitleFontHeight, TitleFontWeight);
        const Font* before = surface_->SelectFont(&titleFont);
        // With a note, the page's own font was already kept above, and `before` is the body font;
        // storing that would make EndPage put back the wrong one.
        if (titleNote_.empty())
            fontBefore_ = before;
        DrawInRoom(*surface_, TitleX, TitleY, title_, titleRight);
        // The title's font is local to this block, so the surface must be given another before it
        // goes.
        surface_->SelectFont(&bodyFont_);
        if (!titleNote_.empty()) {
            surface_->SetTextAlign(TextAlign::Right);
            surface_->DrawTextInRoom(ListRight, TitleNoteY, titleNote_, noteRoom);
            surface_->SetTextAlign(TextAlign::Left);
        }
    } else {
        fontBefore_ = surface_->SelectFont(&bodyFont_);
    }
    y_ = TopY;
    pageHasBlock_ = false;
}

void PagedLayout::EndPage() {
    if (pageCount_ > 0) {
        const std::string foot =
            "Page " + std::to_string(pageNumber_) + " of " + std::to_string(pageCount_);
        surface_->SetTextAlign(TextAlign::Right);
        surface_->DrawTextInRoom(ListRight, -pages_.PageHeight() + ListFontHeight, foot,
                                 ListRight - ListLeft);
        surface_->SetTextAlign(TextAlign::Left);
    }
    // Undoes StartPage in reverse: first the font, then the saved state, while the surface is
    // still valid.
    surface_->SelectFont(fontBefore_);
    surface_->RestoreState();
    // Null marks that no page is open, which makes a second Finish do nothing.
    surface_ = nullptr;
    pages_.EndPage();
}

void PagedLayout::NextPage() {
    EndPage();
    StartPage(false);
}

void PagedLayout::StartBlock(int depth, std::function<void(bool continued)> drawHead) {
    if (pageHasBlock_ && !Fits(y_ - depth))
        NextPage();
    pageHasBlock_ = true;
    // Kept for PlaceLine to call on later pages, so whatever `drawHead` refers to must live as
    // long as lines are placed in this block.
    drawHead_ = std::move(drawHead);
    drawHead_(false);
}

bool PagedLayout::PlaceLine(int depth) {
    // Without the test of linesStartHere_, a page too short for the head and one line would be
    // left with a head and nothing under it.
    if (!linesStartHere_ && !Fits(y_ - depth)) {
        NextPage();
        // NextPage cleared this; the block going on counts as one, so a following block that does
        // not fit may move to a new page.
        pageHasBlock_ = true;
        if (drawHead_)
            drawHead_(true);
    }
    // Reports and clears the flag in one step, so only the first line gets true. After a page turn
    // it is true again if the head drew its headings.
    return std::exchange(linesStartHere_, false);
}

void PagedLayout::DrawHeadingsAndRule(std::span<const Column> columns) {
    std::vector<Cell> headings;
    headings.reserve(columns.size());
    // Each heading is a cell of its own column, so it gets the same alignment and room as the
    // figures below it.
    for (std::size_t i = 0; i < columns.size(); ++i)
        headings.push_back({i, columns[i].Heading, CellKind::Text});
    DrawCells(*surface_, y_, columns, headings);
    y_ -= RuleBelowHeadings;
    surface_->DrawLine({ListLeft, y_}, {ListRight, y_});
    y_ -= LinesBelowRule;
    linesStartHere_ = true;
}

// Moves y down 15, 30, 16 and 5, which is 66 in all: a head begun at -50 leaves its first line at
// -116. A change to these steps must keep to AccountHeadDepth.
void PagedLayout::DrawAccountHead(std::string_view account, std::string_view company,
                                  bool continued, std::span<const Column> columns) {
    DrawLabelled(*surface_, y_, "Account No.:", account, LongestAccountNumber,
                 continued ? "(continued)" : std::string_view());
    y_ -= CompanyBelowAccount;
    DrawLabelled(*surface_, y_, "    Company:", company, LongestCompanyName);
    y_ -= HeadingsBelowCompany;
    DrawHeadingsAndRule(columns);
}

void PagedLayout::Finish() {
    if (surface_)
        EndPage();
}

}  // namespace tw
