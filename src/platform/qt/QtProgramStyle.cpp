/*
 * Wraps the application's style and passes drawing on to it, except for the toolbar overflow icon,
 * which is painted here, and tall scroll bars, which the wrapped style paints band by band into
 * small images. UseProgramStyle installs the wrapper and needs an existing QApplication.
 */
#include "platform/qt/QtProgramStyle.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QStyleOption>
#include <QWidget>
#include <algorithm>

namespace tw::qt {

namespace {

// Below the 96 rows from which the raster engine splits one fill over its threads.
constexpr int BandRows = 64;

// ">>": two chevrons in the text colour, as the overflow button of a toolbar shows them.
QIcon OverflowArrow(const QWidget* widget) {
    constexpr int Side = 16;
    QPixmap picture(Side, Side);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without a widget there is no palette to ask, so the arrow is black.
    const QColor colour =
        widget != nullptr ? widget->palette().color(QPalette::ButtonText) : QColor(Qt::black);
    painter.setPen(QPen(colour, 1.5));
    // Each x is the left end of one chevron: for 4 the strokes run from (4, 4) to the tip at (7.5,
    // 8) and back to (4, 12).
    for (int x : {4, 9}) {
        painter.drawLine(QPointF(x, 4), QPointF(x + 3.5, 8));
        painter.drawLine(QPointF(x + 3.5, 8), QPointF(x, 12));
    }
    return QIcon(picture);
}

}  // namespace

QtProgramStyle::QtProgramStyle(const QString& baseStyleName) : QProxyStyle(baseStyleName) {}

QIcon QtProgramStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                   const QWidget* widget) const {
    if (icon == SP_ToolBarHorizontalExtensionButton)
        return OverflowArrow(widget);
    return QProxyStyle::standardIcon(icon, option, widget);
}

void QtProgramStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                        QPainter* painter, const QWidget* widget) const {
    const qreal ratio = painter != nullptr && painter->device() != nullptr
                            ? painter->device()->devicePixelRatioF()
                            : 1.0;
    // Bands are plain images of one pixel per unit, so a scaled device or a transformed painter
    // would stretch or misplace them; those cases, and controls of 64 rows or fewer, are drawn
    // directly.
    if (control != CC_ScrollBar || option == nullptr || painter == nullptr || ratio != 1.0 ||
        option->rect.height() <= BandRows || !painter->transform().isIdentity()) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const QRect whole = option->rect;
    for (int top = whole.top(); top <= whole.bottom(); top += BandRows) {
        // QRect's bottom is its last row, hence the + 1. A bar 150 rows high from row 10 gives
        // bands at 10, 74 and 138, the last with 22 rows.
        const int rows = std::min(BandRows, whole.bottom() + 1 - top);
        QImage band(whole.width(), rows, QImage::Format_ARGB32_Premultiplied);
        band.fill(Qt::transparent);
        {
            QPainter bandPainter(&band);
            bandPainter.setRenderHints(painter->renderHints());
            bandPainter.setFont(painter->font());
            // The style draws the whole control each time; the shift brings this band's rows onto
            // the image, whose edges cut off the rest.
            bandPainter.translate(-whole.left(), -top);
            QProxyStyle::drawComplexControl(control, option, &bandPainter, widget);
        }
        painter->drawImage(QPoint(whole.left(), top), band);
    }
}

void UseProgramStyle() {
    // The proxy is given the current style's name, not the object, so it does not depend on the
    // instance that setStyle replaces. The application takes ownership of the new style.
    QApplication::setStyle(new QtProgramStyle(QApplication::style()->name()));
}

}  // namespace tw::qt
