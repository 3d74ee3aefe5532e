// The drawing surface of the screen paint and of a printer page, over a QPainter. It maps page
// units to device pixels itself (so positions come out exact) and never owns the painter.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPoint>
#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/Surface.h"
#include "platform/TextFit.h"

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
    double TextWidth(std::string_view text) override;
    void DrawTextInRoom(int x, int y, std::string_view text, int room) override;
    void DrawNumberInRoom(int x, int y, std::string_view text, int room) override;
    const Font* SelectFont(const Font* font) override;
    void StretchBitmap(const Bitmap& bitmap, const PageRect& dest) override;

    // The device pixel of a point in the current mapping.
    QPoint ToDevice(int x, int y) const;

protected:
    // How DrawTextInRoom fits `text` into `room` page units in the selected font.
    TextFit FitInRoom(std::string_view text, int room);
    // How DrawNumberInRoom fits `text`; its Height is in the selected font's height unit.
    NumberFit FitNumberInRoom(std::string_view text, int room);
    // How far down a number drawn at `height` (as FitNumberInRoom gives it) stands, in device
    // pixels, so that its baseline is that of the selected font.
    int BaselineShift(int height);

private:
    // A font made for one selection and mapping, with what drawing needs of it measured once:
    // its metrics, each Latin-1 character's advance (a text's width is their sum, as the page
    // fonts draw without kerning or ligatures) and its condensed forms.
    struct MadeFont {
        std::optional<FontSpec> Description;
        bool Mapped = false;
        QFont Regular;
        std::optional<QFontMetrics> Metrics;
        std::optional<QFontMetricsF> MetricsF;
        std::array<double, 256> Advances{};
        std::array<bool, 256> Measured{};
        std::array<std::optional<QFont>, 101> Condensed;  // by percent
        std::optional<double> EllipsisAdvance;
        double Advance(unsigned char c);
        double Ellipsis();
        const QFont& At(int percent);
    };
    // What this surface last set on the painter, so texts and lines set nothing again; a
    // restore of the painter brings back the knowledge saved with it.
    struct PainterKnown {
        const QFont* Font = nullptr;
        bool LinePen = false;
    };

    struct State {
        bool Mapped;
        TextAlign Align;
        TextBackground Background;
        const Font* Selected;
        std::optional<FontSpec> SelectedSpec;
        MadeFont* Current;
        PainterKnown Known;
    };

    QRect DeviceRect(const PageRect& rect) const;
    MadeFont& Current();
    // The made font of `description` in the current mapping, made when first asked for.
    MadeFont& MadeFor(const std::optional<FontSpec>& description);
    // The selected font's height in its own unit, and the selected font made `height` high.
    int SelectedHeight() const;
    MadeFont& AtHeight(int height);
    double DevicePerUnitX() const { return mapped_ ? dpiX_ / 100.0 : 1.0; }
    // Draws `text` in `made` at `percent` of its width, its reference point at device point
    // `at`, moved down by `shift` pixels.
    void DrawFitted(QPoint at, const QString& text, MadeFont& made, int percent, int shift = 0);
    void UseLinePen();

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
    std::vector<std::unique_ptr<MadeFont>> made_;
    MadeFont* current_ = nullptr;  // nullptr: found again at the next text
    PainterKnown known_;
};

}  // namespace tw::qt
