// How a text is fitted into the room its page gives it, the same for every surface. A text is
// drawn at its own width when it fits, otherwise condensed horizontally, never below a
// readable minimum, and then cut at the room's edge with "…" after its last shown character.
// A number (a quantity, a price, an amount, an invoice number) is never cut: a reader must be
// able to rely on every digit, so it is condensed further, then drawn smaller, and only then
// condensed beyond the minimum. Not responsible for measuring: each surface brings its widths.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string_view>

namespace tw {

// Below this a condensed text stops being readable, so it is cut instead.
inline constexpr int MinimumCondensePercent = 60;
// A number is condensed down to this before it is drawn in a smaller font...
inline constexpr int MinimumNumberCondensePercent = 45;
// ...which is never less than half the selected font's height; beyond that it is condensed.
inline constexpr int SmallestNumberHeightDivisor = 2;

// The width of `text` at full scale: the sum of `advance(c)` over its characters, added in
// order, so that a surface's measure and its fit agree to the last bit.
template <typename Advance>
double TextWidthOf(std::string_view text, Advance&& advance) {
    double width = 0;
    for (const char c : text) width += advance(static_cast<unsigned char>(c));
    return width;
}

struct TextFit {
    int Percent = 100;      // horizontal scale, in whole percent
    std::size_t Shown = 0;  // leading characters drawn
    bool Ellipsis = false;  // cut: "…" is drawn after the shown characters, inside the room
    bool operator==(const TextFit&) const = default;
};

// `advance(c)` is the width of character c at full scale, in the unit of `room`; `width` is
// the whole text's width and `ellipsis` the width of "…", in that unit. A cut text shows only
// the characters that lie wholly inside the room together with the "…" after them, so no half
// letter is drawn and a copy of the page's text reads as it shows. When not even "…" fits,
// nothing is drawn.
template <typename Advance>
TextFit FitToRoom(std::string_view text, double width, double room, Advance&& advance,
                  double ellipsis) {
    TextFit fit;
    fit.Shown = text.size();
    if (width <= room || width <= 0)
        return fit;
    const double wanted = room > 0 ? std::floor(room * 100.0 / width) : 0;
    if (wanted >= MinimumCondensePercent) {
        fit.Percent = static_cast<int>(wanted);
        return fit;
    }
    fit.Percent = MinimumCondensePercent;
    const double scale = MinimumCondensePercent / 100.0;
    double used = ellipsis * scale;
    std::size_t shown = 0;
    if (used <= room) {
        for (const char c : text) {
            used += advance(static_cast<unsigned char>(c)) * scale;
            if (used > room)
                break;
            ++shown;
        }
        fit.Ellipsis = true;
    }
    fit.Shown = shown;
    return fit;
}

struct NumberFit {
    int Percent = 100;  // horizontal scale, in whole percent
    int Height = 0;     // the cell height it is drawn in (the selected font's own when it fits)
    bool operator==(const NumberFit&) const = default;
};

// `height` is the selected font's cell height; `widthAt(h)` is the number's width at full
// scale in that font made `h` high, in the unit of `room`. Every character is always drawn.
template <typename WidthAt>
NumberFit FitNumberToRoom(int height, double room, WidthAt&& widthAt) {
    NumberFit fit{100, height};
    double width = widthAt(height);
    if (width <= room || width <= 0)
        return fit;
    auto percentFor = [room](double w) { return room > 0 ? std::floor(room * 100.0 / w) : 0.0; };
    double wanted = percentFor(width);
    const int smallest = (height + SmallestNumberHeightDivisor - 1) / SmallestNumberHeightDivisor;
    for (int h = height - 1; wanted < MinimumNumberCondensePercent && h >= smallest; --h) {
        width = widthAt(h);
        fit.Height = h;
        wanted = width > 0 ? percentFor(width) : 100;
    }
    fit.Percent = static_cast<int>(std::clamp(wanted, 1.0, 100.0));
    return fit;
}

}  // namespace tw
