// A font as the page describes it, and the RAII value that stands for a made font.
// Not responsible for finding a real face: a backend maps the description to one.
#pragma once

#include <string>
#include <utility>

namespace tw {

// Pitch and family values the pages use.
inline constexpr int VariablePitchSwiss = 34;  // sans-serif
inline constexpr int VariablePitchRoman = 18;  // serif

struct FontSpec {
    int Height = 0;  // cell height in page units
    int Weight = 400;
    bool Italic = false;
    bool Underline = false;
    int PitchAndFamily = 0;
    std::string Face;
    bool operator==(const FontSpec&) const = default;
};

// A made font. Whoever makes one owns it; it is released when the value goes away.
// A surface that has it selected copies what it needs, so the owner decides its lifetime.
class Font {
public:
    explicit Font(FontSpec description) : description_(std::move(description)) {}
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    const FontSpec& Description() const { return description_; }

private:
    FontSpec description_;
};

}  // namespace tw
