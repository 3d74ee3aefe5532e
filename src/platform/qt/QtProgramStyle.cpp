#include "platform/qt/QtProgramStyle.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QWidget>

namespace tw::qt {

namespace {

// ">>": two chevrons in the text colour, as the overflow button of a toolbar shows them.
QIcon OverflowArrow(const QWidget* widget) {
    constexpr int Side = 16;
    QPixmap picture(Side, Side);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour =
        widget != nullptr ? widget->palette().color(QPalette::ButtonText) : QColor(Qt::black);
    painter.setPen(QPen(colour, 1.5));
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

void UseProgramStyle() {
    QApplication::setStyle(new QtProgramStyle(QApplication::style()->name()));
}

}  // namespace tw::qt
