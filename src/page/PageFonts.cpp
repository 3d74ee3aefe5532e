#include "page/PageFonts.h"

namespace tw {

namespace {

// No such face is installed anywhere; the name is kept so the family decides, as the page
// was always laid out with whatever face the system picked for these properties.
constexpr const char* PageFace = "ttype";

}  // namespace

Font MakeHeadingFont() {
    return Font(FontSpec{25, 700, false, true, VariablePitchSwiss, PageFace});
}

Font MakePlainFont(int height, int weight) {
    return Font(FontSpec{height, weight, false, false, VariablePitchSwiss, PageFace});
}

Font MakeGreetingFont() {
    return Font(FontSpec{25, 700, true, false, VariablePitchRoman, PageFace});
}

}  // namespace tw
