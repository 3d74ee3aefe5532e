// The program's widget style: the style Qt chose, with one change that spares start-up work
// for a button the window never shows. Not responsible for any look of its own.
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
};

// Puts QtProgramStyle in place of the application's style.
void UseProgramStyle();

}  // namespace tw::qt
