/*
 * Writes each drawing call as one line of text instead of painting, while tracking the alignment,
 * background, font and mapping that a real surface would hold. Text widths come from a simple
 * model based on the selected font's height, so the same fitting functions from TextFit.h give
 * results a test can predict. Clear drops only the recorded lines: the selected font, other
 * settings and saved states carry over to the next page.
 */
#include "platform/fake/RecordingSurface.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/TextFit.h"
#include "platform/fake/FakeHost.h"

namespace tw::fake {

namespace {

std::string Point(int x, int y) {
    return std::to_string(x) + "," + std::to_string(y);
}

}  // namespace

// Height keeps its sign here, and the style marks appear only when set: height -16, weight 700,
// italic, pitch-and-family 34 and face Sans give "-16/700/i/34/Sans".
std::string RecordingSurface::Describe(const FontSpec& description) {
    std::string text =
        std::to_string(description.Height) + "/" + std::to_string(description.Weight);
    if (description.Italic)
        text += "/i";
    if (description.Underline)
        text += "/u";
    text += "/" + std::to_string(description.PitchAndFamily) + "/" + description.Face;
    return text;
}

void RecordingSurface::SaveState() {
    // The order of the values must match the members of State, which is filled by position.
    saved_.push_back({align_, background_, font_, mapped_});
    ops_.push_back("save");
}

void RecordingSurface::RestoreState() {
    ops_.push_back("restore");
    // An unmatched restore leaves the settings alone, because back() on an empty vector is
    // undefined, and adds an error line that a comparison of the page will show. A matched one
    // records only "restore", not the settings it brings back.
    if (saved_.empty()) {
        ops_.push_back("ERROR: restore without save");
        return;
    }
    align_ = saved_.back().Align;
    background_ = saved_.back().Background;
    font_ = saved_.back().SelectedFont;
    mapped_ = saved_.back().Mapped;
    saved_.pop_back();
}

void RecordingSurface::SetPageMapping() {
    mapped_ = true;
    ops_.push_back("mapping");
}

void RecordingSurface::FillLightGrey(const PageRect& r) {
    ops_.push_back("fill " + Point(r.left, r.top) + "," + Point(r.right, r.bottom));
}

void RecordingSurface::DrawLine(PagePoint from, PagePoint to) {
    ops_.push_back("line " + Point(from.x, from.y) + " " + Point(to.x, to.y));
}

void RecordingSurface::SetTextAlign(TextAlign align) {
    align_ = align;
    ops_.push_back(align == TextAlign::Left ? "align left" : "align right");
}

void RecordingSurface::SetTextBackground(TextBackground background) {
    background_ = background;
    ops_.push_back(background == TextBackground::Opaque ? "background opaque"
                                                        : "background transparent");
}

void RecordingSurface::DrawText(int x, int y, std::string_view text) {
    ops_.push_back("text " + Point(x, y) + " \"" + Escaped(text) + "\"");
}

// Widths scale linearly with height: at height 20, W is 16 wide, i is 5 and a is 10.
double RecordingSurface::CharWidth(unsigned char c, int height) {
    constexpr std::string_view wide = "WMmw";
    constexpr std::string_view narrow = " ilIjtfr.,:;'!|-/";
    const char ch = static_cast<char>(c);
    const double factor = wide.find(ch) != std::string_view::npos     ? 0.8
                          : narrow.find(ch) != std::string_view::npos ? 0.25
                                                                      : 0.5;
    return factor * height;
}

// A font's height may be negative, so its absolute value is used; no font, or a height of 0,
// counts as 16.
int RecordingSurface::FontHeight() const {
    return font_ != nullptr && font_->Description().Height != 0
               ? std::abs(font_->Description().Height)
               : 16;
}

// Takes the height as a parameter rather than from the selected font, so that DrawNumberInRoom can
// measure the same text at other heights.
double RecordingSurface::WidthAt(std::string_view text, int height) const {
    return TextWidthOf(text, [height](unsigned char c) { return CharWidth(c, height); });
}

double RecordingSurface::TextWidth(std::string_view text) {
    return WidthAt(text, FontHeight());
}

// The ellipsis is as wide as three full stops.
void RecordingSurface::DrawTextInRoom(int x, int y, std::string_view text, int room) {
    const int height = FontHeight();
    // At height 16 the ellipsis passed here is 3 * 0.25 * 16 = 12 wide.
    const TextFit fit = FitToRoom(
        text, TextWidth(text), room, [height](unsigned char c) { return CharWidth(c, height); },
        3 * CharWidth('.', height));
    // The line holds the complete text even when it is cut; the suffixes below tell how it was
    // fitted. A text that fits unchanged ends at its room, while one squeezed to 90 percent and
    // cut after 5 bytes adds " at 90% shows 5" and the ellipsis.
    std::string op =
        "text " + Point(x, y) + " \"" + Escaped(text) + "\" room " + std::to_string(room);
    if (fit.Percent != 100)
        op += " at " + std::to_string(fit.Percent) + "%";
    if (fit.Shown != text.size() || fit.Ellipsis)
        op += " shows " + std::to_string(fit.Shown) + (fit.Ellipsis ? "\xE2\x80\xA6" : "");
    ops_.push_back(op);
}

void RecordingSurface::DrawNumberInRoom(int x, int y, std::string_view text, int room) {
    const int height = FontHeight();
    // The callback lets the fitting function ask for the text's width at each height it tries. A
    // number has no cut form here: only its percentage and height can differ.
    const NumberFit fit = FitNumberToRoom(height, room, [&](int h) { return WidthAt(text, h); });
    std::string op =
        "text " + Point(x, y) + " \"" + Escaped(text) + "\" room " + std::to_string(room);
    if (fit.Percent != 100)
        op += " at " + std::to_string(fit.Percent) + "%";
    if (fit.Height != height)
        op += " height " + std::to_string(fit.Height);
    ops_.push_back(op);
}

// Returns the earlier font so that a caller can select it again. Only the pointer is kept, here
// and in saved states, so a font must outlive its selection: FontHeight reads through it on later
// measurements.
const Font* RecordingSurface::SelectFont(const Font* font) {
    const Font* previous = font_;
    font_ = font;
    ops_.push_back(font ? "font " + Describe(font->Description()) : std::string("font default"));
    return previous;
}

void RecordingSurface::StretchBitmap(const Bitmap& bitmap, const PageRect& r) {
    // Records the target rectangle and the pixel size but not the pixels, so two bitmaps of equal
    // size give the same line.
    ops_.push_back("bitmap " + Point(r.left, r.top) + "," + Point(r.right, r.bottom) + " " +
                   std::to_string(bitmap.Width) + "x" + std::to_string(bitmap.Height));
}

}  // namespace tw::fake
