// How a text is fitted into the room its page gives it, the same for every surface: at its own
// width when it fits, otherwise condensed horizontally, never below a readable minimum, and
// then cut at the room's edge. Not responsible for measuring: each surface brings its widths.
#pragma once

#include <cmath>
#include <cstddef>
#include <string_view>

namespace tw {

// Below this a condensed text stops being readable, so it is cut instead.
inline constexpr int MinimumCondensePercent = 60;

struct TextFit {
    int Percent = 100;      // horizontal scale, in whole percent
    std::size_t Shown = 0;  // leading characters drawn
    bool operator==(const TextFit&) const = default;
};

// `advance(c)` is the width of character c at full scale, in the unit of `room`; `width` is
// the whole text's width in that unit. A cut text shows only the characters that lie wholly
// inside the room, so no half letter is drawn and a copy of the page's text reads as it shows.
template <typename Advance>
TextFit FitToRoom(std::string_view text, double width, double room, Advance&& advance) {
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
    double used = 0;
    std::size_t shown = 0;
    for (const char c : text) {
        used += advance(static_cast<unsigned char>(c)) * scale;
        if (used > room)
            break;
        ++shown;
    }
    fit.Shown = shown;
    return fit;
}

}  // namespace tw
