// Dialog units of a template: the font a template's controls are drawn in and the pixels one
// unit stands for (x: a quarter of the average character width, y: an eighth of its height).
// Not responsible for placing anything.
#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>

#include "platform/DialogTemplate.h"

namespace tw::qt {

class DialogUnits {
public:
    DialogUnits(int baseX, int baseY) : baseX_(baseX), baseY_(baseY) {}

    // The template's font, or for the system font a base of 8 x 16 pixels at 96 dpi.
    static DialogUnits For(const DialogTemplate& dialogTemplate);

    int X(int units) const;
    int Y(int units) const;
    QPoint Point(int x, int y) const { return QPoint(X(x), Y(y)); }
    QRect Rect(int x, int y, int width, int height) const;

private:
    int baseX_;
    int baseY_;
};

// The font the dialog's widgets use: "Helv" maps to a sans face, "Fixedsys" to a mono face,
// other faces by name; the system font to the application's font.
QFont TemplateFont(const DialogTemplate& dialogTemplate);

}  // namespace tw::qt
