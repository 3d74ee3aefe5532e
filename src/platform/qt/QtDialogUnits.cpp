/*
 * Picks a template's font and derives from it the pixel size of a dialog unit, a quarter of the
 * base width across and an eighth of the base height down. The window's font and these units must
 * both come from TemplateFont, or texts would not fit the controls sized for them.
 */
#include "platform/qt/QtDialogUnits.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "platform/qt/QtLatin1.h"

namespace tw::qt {

namespace {

int ScreenDpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? static_cast<int>(std::lround(screen->logicalDotsPerInchY())) : 96;
}

// The rounded multiply-then-divide the dialog manager uses for its units.
int MulDiv(int value, int numerator, int denominator) {
    // Going through double keeps the product from overflowing an int; halves round away from zero.
    return static_cast<int>(std::lround(static_cast<double>(value) * numerator / denominator));
}

}  // namespace

QFont TemplateFont(const DialogTemplate& dialogTemplate) {
    // Without a face the template's point size is ignored too.
    if (dialogTemplate.FontFace.empty())
        return QApplication::font();
    const QString face = FromLatin1(dialogTemplate.FontFace);
    QFont font;
    if (face.compare(QLatin1String("Helv"), Qt::CaseInsensitive) == 0 ||
        face.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0) {
        font.setFamily(QStringLiteral("sans-serif"));
        font.setStyleHint(QFont::SansSerif);
    } else if (face.compare(QLatin1String("Fixedsys"), Qt::CaseInsensitive) == 0 ||
               face.compare(QLatin1String("Courier"), Qt::CaseInsensitive) == 0) {
        font.setFamily(QStringLiteral("monospace"));
        font.setStyleHint(QFont::Monospace);
    } else {
        font.setFamily(face);
    }
    font.setPointSize(dialogTemplate.FontPoints > 0 ? dialogTemplate.FontPoints : 8);
    return font;
}

DialogUnits DialogUnits::For(const DialogTemplate& dialogTemplate) {
    if (dialogTemplate.FontFace.empty()) {
        const int dpi = ScreenDpi();
        // The base is 8 by 16 pixels at 96 dpi, so 12 by 24 at 144.
        return DialogUnits(MulDiv(8, dpi, 96), MulDiv(16, dpi, 96));
    }
    const QFontMetrics metrics(TemplateFont(dialogTemplate));
    const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The 52 letters' width over 26 is twice the average, and adding 1 before halving rounds it:
    // 390 pixels give 15, then 8.
    const int averageWidth = (metrics.horizontalAdvance(alphabet) / 26 + 1) / 2;
    return DialogUnits(std::max(1, averageWidth), std::max(1, metrics.height()));
}

int DialogUnits::X(int units) const {
    return MulDiv(units, baseX_, 4);
}

int DialogUnits::Y(int units) const {
    return MulDiv(units, baseY_, 8);
}

QRect DialogUnits::Rect(int x, int y, int width, int height) const {
    // Sizes are rounded apart from positions, so edges can differ by a pixel: with a base width of
    // 6, X(1) + X(1) is 4 but X(2) is 3.
    return QRect(X(x), Y(y), X(width), Y(height));
}

}  // namespace tw::qt
