// A surface that records every drawing call as a line of text, so a test compares a page with
// a table. Lines: save, restore, mapping, fill L,T,R,B, line X,Y X,Y, align left|right,
// background opaque|transparent, text X,Y "..." , font H/W[/i][/u]/P/face or font default, bitmap
// L,T,R,B WxH.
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

private:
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
