// The fonts of the printed pages (invoice and report): each maker describes one font, which
// lives only while its texts are drawn. Not responsible for finding a real face; the
// surface maps the description, falling back by family where "ttype" does not exist.
#pragma once

#include "platform/Font.h"
#include "platform/Surface.h"

namespace tw {

// "BILL TO:": 25 high, bold, underlined, sans-serif.
Font MakeHeadingFont();

// Upright sans-serif of the given cell height and weight (labels, values, totals, report).
Font MakePlainFont(int height, int weight);

// "Thank You, Please Call Again": 25 high, bold italic, serif.
Font MakeGreetingFont();

// Keeps `font` selected into `surface` for its own lifetime, then puts back the font it
// replaced. Declare it after the font, so the font is released only once it is deselected.
class SelectedFont {
public:
    SelectedFont(Surface& surface, const Font& font)
        : surface_(surface), previous_(surface.SelectFont(&font)) {}
    ~SelectedFont() { surface_.SelectFont(previous_); }
    SelectedFont(const SelectedFont&) = delete;
    SelectedFont& operator=(const SelectedFont&) = delete;

private:
    Surface& surface_;
    const Font* previous_;
};

}  // namespace tw
