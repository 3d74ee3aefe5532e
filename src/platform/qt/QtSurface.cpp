#include "platform/qt/QtSurface.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPen>
#include <algorithm>
#include <cmath>

#include "platform/qt/QtBitmap.h"
#include "platform/qt/QtFont.h"
#include "platform/qt/QtLatin1.h"

namespace tw::qt {

namespace {

const QColor LightGrey(192, 192, 192);

// "…", which marks a cut text.
QChar CutMark() {
    return QChar(0x2026);
}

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

double QtSurface::MadeFont::Advance(unsigned char c) {
    if (!Measured[c]) {
        Advances[c] = MetricsF->horizontalAdvance(QChar(c));
        Measured[c] = true;
    }
    return Advances[c];
}

double QtSurface::MadeFont::Ellipsis() {
    if (!EllipsisAdvance)
        EllipsisAdvance = MetricsF->horizontalAdvance(CutMark());
    return *EllipsisAdvance;
}

const QFont& QtSurface::MadeFont::At(int percent) {
    if (percent >= 100 || percent <= 0)
        return Regular;
    std::optional<QFont>& condensed = Condensed[static_cast<std::size_t>(percent)];
    if (!condensed) {
        condensed = Regular;
        condensed->setStretch(percent);
    }
    return *condensed;
}

QtSurface::MadeFont& QtSurface::Current() {
    if (current_ == nullptr)
        current_ = &MadeFor(selectedSpec_);
    return *current_;
}

QtSurface::MadeFont& QtSurface::MadeFor(const std::optional<FontSpec>& description) {
    for (const std::unique_ptr<MadeFont>& made : made_) {
        if (made->Mapped == mapped_ && made->Description == description)
            return *made;
    }
    auto made = std::make_unique<MadeFont>();
    made->Description = description;
    made->Mapped = mapped_;
    const int systemCell = static_cast<int>(std::lround(16.0 * dpiY_ / 96.0));
    if (!description || description->Height == 0) {
        made->Regular = MakeQFont(description ? *description : DefaultFontSpec(), systemCell, true);
    } else {
        const int height = std::abs(description->Height);
        const int pixels =
            mapped_ ? static_cast<int>(std::lround(static_cast<double>(height) * dpiY_ / 100.0))
                    : height;
        made->Regular = MakeQFont(*description, pixels, description->Height > 0);
    }
    made->Metrics.emplace(made->Regular, painter_.device());
    made->MetricsF.emplace(made->Regular, painter_.device());
    made_.push_back(std::move(made));
    return *made_.back();
}

// The surface's own font stands for a cell of 16 (the system font's at 96 dpi).
int QtSurface::SelectedHeight() const {
    return selectedSpec_ && selectedSpec_->Height != 0 ? std::abs(selectedSpec_->Height) : 16;
}

QtSurface::MadeFont& QtSurface::AtHeight(int height) {
    if (height <= 0 || height == SelectedHeight())
        return Current();
    FontSpec description = selectedSpec_ ? *selectedSpec_ : DefaultFontSpec();
    description.Height = description.Height < 0 ? -height : height;
    return MadeFor(description);
}

void QtSurface::SaveState() {
    painter_.save();
    saved_.push_back(
        State{mapped_, align_, background_, selected_, selectedSpec_, current_, known_});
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
    current_ = state.Current;
    known_ = state.Known;
}

void QtSurface::SetPageMapping() {
    if (!mapped_) {
        current_ = nullptr;
        known_.LinePen = false;  // a unit is no longer one pixel wide
    }
    mapped_ = true;
}

void QtSurface::FillLightGrey(const PageRect& rect) {
    const QRect device = DeviceRect(rect);
    if (device.isEmpty())
        return;
    painter_.fillRect(device, LightGrey);
}

// One black pen serves lines and texts alike, so it is set once rather than for every line
// and text. A line is one page unit wide, and never narrower than one device pixel: on the
// screen (a unit is 0.96 pixel at 96 dpi) that is the one-pixel cosmetic pen, on a 600 dpi
// printer six pixels, so the rules print as wide as they show and the rules drawn side by
// side (the double rule, the heavy rule) merge into one band as they do on the screen.
void QtSurface::UseLinePen() {
    if (known_.LinePen)
        return;
    QPen pen(Qt::black);
    const double ratio = painter_.device() != nullptr ? painter_.device()->devicePixelRatioF() : 1;
    const double devicePerUnit = mapped_ ? std::max(dpiX_, dpiY_) / 100.0 * ratio : ratio;
    const double devicePixels = std::max(1.0, std::ceil(devicePerUnit - 1e-9));
    pen.setWidthF(devicePixels <= 1 ? 0.0 : devicePixels / ratio);
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setPen(pen);
    known_.LinePen = true;
}

void QtSurface::DrawLine(PagePoint from, PagePoint to) {
    UseLinePen();
    painter_.drawLine(ToDevice(from.x, from.y), ToDevice(to.x, to.y));
}

void QtSurface::SetTextAlign(TextAlign align) {
    align_ = align;
}

void QtSurface::SetTextBackground(TextBackground background) {
    background_ = background;
}

void QtSurface::DrawFitted(QPoint at, const QString& text, MadeFont& made, int percent, int shift) {
    const QFont& font = made.At(percent);
    const bool opaque = background_ == TextBackground::Opaque;
    const int top = at.y() + shift;
    int left = at.x();
    if (opaque || align_ == TextAlign::Right) {
        // At full width the sum of the advances the fit is measured with (the page fonts draw
        // without kerning): shaping the text once more only to learn its width cost a
        // right-aligned text a third of its drawing.
        double advances = 0;
        if (percent >= 100) {
            for (const QChar c : text)
                advances += made.Advance(static_cast<unsigned char>(c.unicode()));
        }
        const int width = percent >= 100
                              ? static_cast<int>(std::lround(advances))
                              : QFontMetrics(font, painter_.device()).horizontalAdvance(text);
        if (align_ == TextAlign::Right)
            left -= width;
        if (opaque)
            painter_.fillRect(QRect(left, top, width, made.Metrics->height()), Qt::white);
    }
    if (known_.Font != &font) {
        painter_.setFont(font);
        known_.Font = &font;
    }
    UseLinePen();
    painter_.drawText(QPoint(left, top + made.Metrics->ascent()), text);
}

void QtSurface::DrawText(int x, int y, std::string_view text) {
    DrawFitted(ToDevice(x, y), FromLatin1(text), Current(), 100);
}

double QtSurface::TextWidth(std::string_view text) {
    MadeFont& made = Current();
    return TextWidthOf(text, [&made](unsigned char c) { return made.Advance(c); }) /
           DevicePerUnitX();
}

TextFit QtSurface::FitInRoom(std::string_view text, int room) {
    MadeFont& made = Current();
    auto advance = [&made](unsigned char c) { return made.Advance(c); };
    return FitToRoom(text, TextWidthOf(text, advance), room * DevicePerUnitX(), advance,
                     made.Ellipsis());
}

// The stored texts are Latin-1; the "…" that marks a cut is the surface's own.
void QtSurface::DrawTextInRoom(int x, int y, std::string_view text, int room) {
    const TextFit fit = FitInRoom(text, room);
    QString shown = FromLatin1(text.substr(0, fit.Shown));
    if (fit.Ellipsis)
        shown += CutMark();
    DrawFitted(ToDevice(x, y), shown, Current(), fit.Percent);
}

NumberFit QtSurface::FitNumberInRoom(std::string_view text, int room) {
    return FitNumberToRoom(SelectedHeight(), room * DevicePerUnitX(), [&](int height) {
        MadeFont& made = AtHeight(height);
        return TextWidthOf(text, [&made](unsigned char c) { return made.Advance(c); });
    });
}

int QtSurface::BaselineShift(int height) {
    return Current().Metrics->ascent() - AtHeight(height).Metrics->ascent();
}

void QtSurface::DrawNumberInRoom(int x, int y, std::string_view text, int room) {
    const NumberFit fit = FitNumberInRoom(text, room);
    DrawFitted(ToDevice(x, y), FromLatin1(text), AtHeight(fit.Height), fit.Percent,
               BaselineShift(fit.Height));
}

const Font* QtSurface::SelectFont(const Font* font) {
    const Font* previous = selected_;
    selected_ = font;
    std::optional<FontSpec> description =
        font != nullptr ? std::optional<FontSpec>(font->Description()) : std::nullopt;
    if (description != selectedSpec_) {
        selectedSpec_ = std::move(description);
        current_ = nullptr;
    }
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
