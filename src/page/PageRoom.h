// How far each text of a printed page may reach, the same rule for the invoice and the report:
// a text's room runs from its x to the next text on its line, less Gap, and the last text of a
// line reaches RightEdge. A text wider than its room is fitted into it by the surface.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string_view>

#include "platform/Surface.h"

namespace tw {

// Between a text's room and the next text on its line.
inline constexpr int Gap = 5;
// The right edge of the page both printed pages are drawn for: 640 wide (6.4 inches), as the
// invoice's frame (10 to 630) shows.
inline constexpr int RightEdge = 640;
// The invoice's frame ends at 630, and no text's room reaches past it.
inline constexpr int FrameRight = 630;

// The longest identifiers the program takes: a product code of the product dialog, an
// account number and a company name of the new-account dialog, a purchase order of its
// prompt. Up to these lengths an identifier is fitted as a number is, never cut.
inline constexpr std::size_t LongestCode = 10;
inline constexpr std::size_t LongestAccountNumber = 50;
inline constexpr std::size_t LongestCompanyName = 50;
inline constexpr std::size_t LongestPurchaseOrder = 10;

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

// As DrawNumberTo for an identifier (a code, an account number, a company name, a purchase
// order) of at most `longest` characters, so that what a customer or a product is called is
// printed whole; a longer one, which only a hand-edited file holds, is fitted as a text.
inline void DrawIdentifierTo(Surface& surface, int x, int y, std::string_view text, int roomRight,
                             std::size_t longest) {
    if (text.size() <= longest)
        DrawNumberTo(surface, x, y, text, roomRight);
    else
        DrawTextTo(surface, x, y, text, roomRight);
}

// Where a value after a label starts: at its own place `ownX`, or a blank past the label's
// end, whichever is further right.
inline int AfterLabel(Surface& surface, int ownX, double labelEnd) {
    return std::max(ownX, static_cast<int>(std::ceil(labelEnd + surface.TextWidth(" "))));
}

}  // namespace tw
