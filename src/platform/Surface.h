// A drawing surface (screen paint or printer page) in page units. Backends map units to
// device pixels; callers decide what to draw. Texts are 8-bit Latin-1 strings.
#pragma once

#include <string_view>

#include "platform/Bitmap.h"
#include "platform/Font.h"
#include "platform/Geometry.h"

namespace tw {

enum class TextAlign { Left, Right };

// Whether a text clears its cell to white first (the default) or leaves what lies beneath.
enum class TextBackground { Opaque, Transparent };

class Surface {
public:
    virtual ~Surface() = default;

    // Saved state: mapping, text alignment, text background and the selected font.
    virtual void SaveState() = 0;
    virtual void RestoreState() = 0;

    // 0.01 inch per unit, y growing upward, origin at the surface's top-left.
    virtual void SetPageMapping() = 0;

    // Filled with the light-grey stock brush (RGB 192,192,192), no outline.
    virtual void FillLightGrey(const PageRect& rect) = 0;

    // A black line from `from` to `to`, one page unit wide and never narrower than one device
    // pixel (so one pixel on a 96 dpi screen, six on a 600 dpi printer).
    virtual void DrawLine(PagePoint from, PagePoint to) = 0;

    virtual void SetTextAlign(TextAlign align) = 0;
    virtual void SetTextBackground(TextBackground background) = 0;

    // The text hangs below (x, y): the top-left of its first cell when left-aligned,
    // the top-right of its last cell when right-aligned. Black, on white unless the text
    // background is transparent.
    virtual void DrawText(int x, int y, std::string_view text) = 0;

    // Width of `text` in the selected font, in page units (fractions count: a blank is a few
    // units wide).
    virtual double TextWidth(std::string_view text) = 0;

    // As DrawText, but the text keeps within `room` page units: to the right of x when
    // left-aligned, to its left when right-aligned. A wider text is fitted by FitToRoom
    // (platform/TextFit.h): condensed horizontally, or at the minimum and cut, ending in "…"
    // inside the room (the text itself stays as it is).
    virtual void DrawTextInRoom(int x, int y, std::string_view text, int room) = 0;

    // As DrawTextInRoom, for a number (a quantity, a price, an amount, an invoice number),
    // which is never cut: a reader must be able to rely on every digit shown. It is fitted by
    // FitNumberToRoom: condensed, then also drawn in a smaller font of the same face, whose
    // baseline stays that of the selected font, so it keeps to the line of its neighbours.
    virtual void DrawNumberInRoom(int x, int y, std::string_view text, int room) = 0;

    // Selects `font` (nullptr: the surface's own default font) and returns the font that
    // was selected before, so the caller can put it back.
    virtual const Font* SelectFont(const Font* font) = 0;

    // The whole bitmap stretched into `dest` (top-left corner at dest.left, dest.top).
    virtual void StretchBitmap(const Bitmap& bitmap, const PageRect& dest) = 0;
};

}  // namespace tw
