// A surface that records every drawing call as a line of text, so a test compares a page with
// a table. Lines: save, restore, mapping, fill L,T,R,B, line X,Y X,Y, align left|right,
// background opaque|transparent, text X,Y "..." , font H/W[/i][/u]/P/face or font default, bitmap
// L,T,R,B WxH. A text in a room adds " room R", and when it does not fit " at P%" and, cut,
// " shows N…" (its first N characters, then "…"). A number in a room is recorded as a text, with
// " height H" when it is drawn in a smaller font of cell height H. Widths follow a model of the
// selected font's height (CharWidth), so a test knows which texts fit.
#pragma once

#include <string>
#include <vector>

#include "platform/Surface.h"

namespace tw::fake {

class RecordingSurface : public Surface {
public:
    void SaveState() override;
    void RestoreState() override;
    void SetPageMapping() override;
    void FillLightGrey(const PageRect& rect) override;
    void DrawLine(PagePoint from, PagePoint to) override;
    void SetTextAlign(TextAlign align) override;
    void SetTextBackground(TextBackground background) override;
    void DrawText(int x, int y, std::string_view text) override;
    double TextWidth(std::string_view text) override;
    void DrawTextInRoom(int x, int y, std::string_view text, int room) override;
    void DrawNumberInRoom(int x, int y, std::string_view text, int room) override;
    const Font* SelectFont(const Font* font) override;
    void StretchBitmap(const Bitmap& bitmap, const PageRect& dest) override;

    const std::vector<std::string>& Ops() const { return ops_; }
    void Clear() { ops_.clear(); }
    // Depth of SaveState without RestoreState, and the font selected now.
    int SavedDepth() const { return static_cast<int>(saved_.size()); }
    const Font* SelectedFont() const { return font_; }
    TextAlign Align() const { return align_; }
    TextBackground Background() const { return background_; }

    static std::string Describe(const FontSpec& description);
    // A character's width in a font of cell height `height`: W, M, m and w 0.8 of the
    // height, the narrow ones (blank, i, l, I, j, t, f, r, - and / and punctuation) 0.25,
    // others 0.5, near what the page's sans-serif faces measure.
    static double CharWidth(unsigned char c, int height);

private:
    int FontHeight() const;  // of the selected font; the default font's cell is 16
    double WidthAt(std::string_view text, int height) const;

    struct State {
        TextAlign Align;
        TextBackground Background;
        const Font* SelectedFont;
        bool Mapped;
    };
    std::vector<std::string> ops_;
    std::vector<State> saved_;
    TextAlign align_ = TextAlign::Left;
    TextBackground background_ = TextBackground::Opaque;
    const Font* font_ = nullptr;
    bool mapped_ = false;
};

}  // namespace tw::fake
