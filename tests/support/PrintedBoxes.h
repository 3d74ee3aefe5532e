// The texts of a recorded page as boxes: where each stands, how far its room reaches and how
// tall its font is, so that a test can say that nothing overlaps and everything lies inside
// the page. Read from the recording surface's operations, following its alignment and font.
#pragma once

#include <string>
#include <vector>

#include "support/ReportFixtures.h"

namespace tw::test {

struct TextBox {
    int Left = 0, Right = 0, Top = 0, Bottom = 0;
    std::string Text;
};

inline std::vector<TextBox> TextBoxes(const std::vector<std::string>& ops) {
    std::vector<TextBox> boxes;
    bool right = false;
    int height = 0;
    for (const std::string& op : ops) {
        if (op == "align right" || op == "align left") {
            right = op == "align right";
            continue;
        }
        if (op.rfind("font ", 0) == 0) {
            height = op == "font default" ? 0 : std::stoi(op.substr(5));
            continue;
        }
        TextOp text;
        if (!ParseText(op, text))
            continue;
        const std::size_t at = text.Fit.find(" room ");
        const int room = at == std::string::npos ? 0 : std::stoi(text.Fit.substr(at + 6));
        const int left = right ? text.X - room : text.X;
        boxes.push_back({left, left + room, text.Y, text.Y - height, text.Text});
    }
    return boxes;
}

// The first two boxes of `ops` that overlap (by more than the one unit that a 16-high font
// set 15 apart reaches into the next line), as a message; empty when none do.
inline std::string FirstOverlap(const std::vector<std::string>& ops) {
    const std::vector<TextBox> boxes = TextBoxes(ops);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            const TextBox& a = boxes[i];
            const TextBox& b = boxes[j];
            const bool across = a.Left < b.Right && b.Left < a.Right;
            const bool down = std::min(a.Top, b.Top) - std::max(a.Bottom, b.Bottom) > 1;
            if (across && down)
                return "\"" + a.Text + "\" and \"" + b.Text + "\" overlap";
        }
    }
    return {};
}

}  // namespace tw::test
