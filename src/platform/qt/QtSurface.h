// The drawing surface of the screen paint and of a printer page, over a QPainter. It maps page
// units to device pixels itself (so positions come out exact) and never owns the painter.
#pragma once

#include <QFont>
#include <QPainter>
#include <QPoint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/Surface.h"

namespace tw::qt {

class QtSurface : public Surface {
public:
    // `dpiX`/`dpiY`: device pixels per inch; `origin`: the device point of page (0, 0), which
    // on screen carries the scroll offset.
    QtSurface(QPainter& painter, int dpiX, int dpiY, QPoint origin);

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

    // The device pixel of a point in the current mapping.
    QPoint ToDevice(int x, int y) const;

private:
    struct State {
        bool Mapped;
        TextAlign Align;
        TextBackground Background;
        const Font* Selected;
        std::optional<FontSpec> SelectedSpec;
    };

    QRect DeviceRect(const PageRect& rect) const;
    // The selected font as the current mapping sizes it (a height is read in the mapping in
    // force when the text is drawn).
    const QFont& DrawFont();

    QPainter& painter_;
    int dpiX_;
    int dpiY_;
    QPoint origin_;
    // Before SetPageMapping a unit is one device pixel with y growing downward.
    bool mapped_ = false;
    TextAlign align_ = TextAlign::Left;
    TextBackground background_ = TextBackground::Opaque;
    const Font* selected_ = nullptr;
    std::optional<FontSpec> selectedSpec_;  // a copy: the caller may release its font
    std::vector<State> saved_;
    QFont drawFont_;
    std::optional<std::pair<std::optional<FontSpec>, bool>> drawFontKey_;
};

}  // namespace tw::qt
