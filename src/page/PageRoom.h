// How far each text of a printed page may reach, the same rule for the invoice and the report:
// a text's room runs from its x to the next text on its line, less Gap, and the last text of a
// line reaches RightEdge. A text wider than its room is fitted into it by the surface.
#pragma once

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/Surface.h"

namespace tw {

// Between a text's room and the next text on its line.
inline constexpr int Gap = 5;
// The right edge of the page both printed pages are drawn for: 640 wide (6.4 inches), as the
// invoice's frame (10 to 630) shows.
inline constexpr int RightEdge = 640;

// A left-aligned text at x whose room ends at `roomRight`: condensed, or cut with "…"
// (Surface::DrawTextInRoom).
inline void DrawTextTo(Surface& surface, int x, int y, std::string_view text, int roomRight) {
    surface.DrawTextInRoom(x, y, text, roomRight - x);
}

// As DrawTextTo for a quantity, a price, an amount or an invoice number: never cut
// (Surface::DrawNumberInRoom).
inline void DrawNumberTo(Surface& surface, int x, int y, std::string_view text, int roomRight) {
    surface.DrawNumberInRoom(x, y, text, roomRight - x);
}

// Where a value after a label starts: at its own place `ownX`, or a blank past the label's
// end, whichever is further right.
inline int AfterLabel(Surface& surface, int ownX, double labelEnd) {
    return std::max(ownX, static_cast<int>(std::ceil(labelEnd + surface.TextWidth(" "))));
}

}  // namespace tw
