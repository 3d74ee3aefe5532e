// Page geometry shared by every drawing: points and rectangles in page units
// (0.01 inch, origin top-left, y growing upward). Not responsible for any mapping to pixels.
#pragma once

namespace tw {

struct PagePoint {
    int x = 0;
    int y = 0;
    bool operator==(const PagePoint&) const = default;
};

// Left, top, right, bottom; top is the higher edge, so top > bottom on a page.
struct PageRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const PageRect&) const = default;
};

}  // namespace tw
