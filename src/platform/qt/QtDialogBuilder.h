// Builds a dialog window's widgets from its template: the window's frame, font and caption,
// each control at its dialog-unit place, the runs of radio buttons, the tab order, and the
// labels that name the edits and lists beside or above them.
#pragma once

#include <QDialog>
#include <QWidget>
#include <functional>
#include <map>
#include <vector>

#include "platform/DialogTemplate.h"

namespace tw::qt {

// The widgets of one built dialog.
struct DialogWidgets {
    // The area the controls stand in (inside the border of a dialog without a title bar).
    QWidget* Client = nullptr;
    std::map<int, QWidget*> ById;                        // the first control of each id
    std::vector<QWidget*> TabStops;                      // in template order
    std::map<QWidget*, std::vector<QWidget*>> Labelled;  // label -> the edits it names

    // The first control of that id, or null.
    QWidget* Control(int id) const;
    // Gives the edits that `label` names its text as their accessible name.
    void UpdateEditNames(QWidget* label) const;
};

// Builds `window` from `dialogTemplate`. A push button or radio button calls `pressed` with its
// id when clicked; a list box that notifies calls `selectionChanged` with its id.
DialogWidgets BuildDialogWidgets(QDialog& window, const DialogTemplate& dialogTemplate,
                                 std::function<void(int)> pressed,
                                 std::function<void(int)> selectionChanged);

}  // namespace tw::qt
