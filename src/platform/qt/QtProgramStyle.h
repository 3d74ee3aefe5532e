// The program's widget style: the style Qt chose, with two changes that spare start-up work.
// Not responsible for any look of its own.
#pragma once

#include <QProxyStyle>

namespace tw::qt {

class QtProgramStyle : public QProxyStyle {
public:
    // Wraps a new instance of the style named `baseStyleName` (the application's).
    explicit QtProgramStyle(const QString& baseStyleName);

    // The menu bar's overflow button gets an arrow drawn here rather than a picture file,
    // whose reading would load every image-format plug-in at start-up for a button that a
    // menu bar of four short menus never shows.
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                       const QWidget* widget) const override;

    // A tall scroll bar is drawn in bands, each on a small transparent image laid over the
    // surface: Qt's raster engine hands a fill of 96 rows or more to a pool of threads, whose
    // start costs more at start-up than the scroll bar's fills take. What shows is the same.
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override;
};

// Puts QtProgramStyle in place of the application's style.
void UseProgramStyle();

}  // namespace tw::qt
