// Makes the widget of one template control, sized and placed in dialog units, with its id as
// object name. Routing its input to the dialog object is the dialog window's business.
#pragma once

#include <QLineEdit>
#include <QWidget>

#include "platform/DialogTemplate.h"
#include "platform/qt/QtDialogUnits.h"

namespace tw::qt {

QWidget* MakeControl(const ControlTemplate& control, QWidget* parent, const DialogUnits& units);

// Limits an edit made here to `maxChars` characters, or to fewer when no more could fit
// between the borders of an edit that does not scroll.
void LimitEditLength(QLineEdit* edit, int maxChars);

// True for an edit made here from a control with OwnCharacterCheck: control characters other
// than line ends reach its text.
bool HasOwnCharacterCheck(const QLineEdit* edit);

// The object name a control's widget carries: "id<N>".
QString ControlObjectName(int id);

}  // namespace tw::qt
