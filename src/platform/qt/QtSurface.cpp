#include "platform/qt/QtSurface.h"

#include <QFontMetrics>
#include <QPen>
#include <algorithm>
#include <cmath>

#include "platform/qt/QtBitmap.h"
#include "platform/qt/QtFont.h"
#include "platform/qt/QtLatin1.h"

namespace tw::qt {

namespace {

const QColor LightGrey(192, 192, 192);

// The surface's own font when none is selected: a bold sans of a 16-pixel cell at 96 dpi,
// the size of the system font the page was made for.
FontSpec DefaultFontSpec() {
    FontSpec description;
    description.Weight = 700;
    description.PitchAndFamily = VariablePitchSwiss;
    return description;
}

}  // namespace

QtSurface::QtSurface(QPainter& painter, int dpiX, int dpiY, QPoint origin)
    : painter_(painter), dpiX_(dpiX), dpiY_(dpiY), origin_(origin) {}

QPoint QtSurface::ToDevice(int x, int y) const {
    if (!mapped_)
        return origin_ + QPoint(x, y);
    const long dx = std::lround(static_cast<double>(x) * dpiX_ / 100.0);
    const long dy = std::lround(-static_cast<double>(y) * dpiY_ / 100.0);
    return origin_ + QPoint(static_cast<int>(dx), static_cast<int>(dy));
}

// Corners map like points; the right and bottom device edges are not covered, as a filled
// rectangle of the page leaves them out.
QRect QtSurface::DeviceRect(const PageRect& rect) const {
    const QPoint a = ToDevice(rect.left, rect.top);
    const QPoint b = ToDevice(rect.right, rect.bottom);
    const int left = std::min(a.x(), b.x());
    const int right = std::max(a.x(), b.x());
    const int top = std::min(a.y(), b.y());
    const int bottom = std::max(a.y(), b.y());
    return QRect(left, top, right - left, bottom - top);
}

const QFont& QtSurface::DrawFont() {
    const auto key = std::make_pair(selectedSpec_, mapped_);
    if (drawFontKey_ == key)
        return drawFont_;
    const int systemCell = static_cast<int>(std::lround(16.0 * dpiY_ / 96.0));
    if (!selectedSpec_ || selectedSpec_->Height == 0) {
        drawFont_ = MakeQFont(selectedSpec_ ? *selectedSpec_ : DefaultFontSpec(), systemCell, true);
    } else {
        const int height = std::abs(selectedSpec_->Height);
        const int pixels =
            mapped_ ? static_cast<int>(std::lround(static_cast<double>(height) * dpiY_ / 100.0))
                    : height;
        drawFont_ = MakeQFont(*selectedSpec_, pixels, selectedSpec_->Height > 0);
    }
    drawFontKey_ = key;
    return drawFont_;
}

void QtSurface::SaveState() {
    painter_.save();
    saved_.push_back(State{mapped_, align_, background_, selected_, selectedSpec_});
}

void QtSurface::RestoreState() {
    if (saved_.empty())
        return;
    painter_.restore();
    State state = std::move(saved_.back());
    saved_.pop_back();
    mapped_ = state.Mapped;
    align_ = state.Align;
    background_ = state.Background;
    selected_ = state.Selected;
    selectedSpec_ = std::move(state.SelectedSpec);
}

void QtSurface::SetPageMapping() {
    mapped_ = true;
}

void QtSurface::FillLightGrey(const PageRect& rect) {
    const QRect device = DeviceRect(rect);
    if (device.isEmpty())
        return;
    painter_.fillRect(device, LightGrey);
}

void QtSurface::DrawLine(PagePoint from, PagePoint to) {
    QPen pen(Qt::black);
    pen.setWidth(0);  // cosmetic: one device pixel whatever the resolution
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setPen(pen);
    painter_.drawLine(ToDevice(from.x, from.y), ToDevice(to.x, to.y));
    painter_.restore();
}

void QtSurface::SetTextAlign(TextAlign align) {
    align_ = align;
}

void QtSurface::SetTextBackground(TextBackground background) {
    background_ = background;
}

void QtSurface::DrawText(int x, int y, std::string_view text) {
    const QString qtext = FromLatin1(text);
    const QFont& font = DrawFont();
    const QFontMetrics metrics(font, painter_.device());
    const int width = metrics.horizontalAdvance(qtext);
    const QPoint at = ToDevice(x, y);
    const int left = align_ == TextAlign::Right ? at.x() - width : at.x();
    painter_.save();
    if (background_ == TextBackground::Opaque)
        painter_.fillRect(QRect(left, at.y(), width, metrics.height()), Qt::white);
    painter_.setFont(font);
    painter_.setPen(Qt::black);
    painter_.drawText(QPoint(left, at.y() + metrics.ascent()), qtext);
    painter_.restore();
}

const Font* QtSurface::SelectFont(const Font* font) {
    const Font* previous = selected_;
    selected_ = font;
    selectedSpec_ = font != nullptr ? std::optional<FontSpec>(font->Description()) : std::nullopt;
    return previous;
}

void QtSurface::StretchBitmap(const Bitmap& bitmap, const PageRect& dest) {
    const QRect device = DeviceRect(dest);
    if (device.isEmpty())
        return;
    const QImage image = DrawableImage(bitmap);
    if (image.isNull())
        return;
    painter_.save();
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter_.drawImage(device, image);
    painter_.restore();
}

}  // namespace tw::qt
