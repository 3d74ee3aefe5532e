// The controls of a dialog window as `Controls`: the program's reads and changes of the texts,
// limits, checks and lists of the built widgets, by id. Ending the dialog is the window's.
#pragma once

#include <QPointer>
#include <QWidget>
#include <string>
#include <string_view>

#include "platform/Dialog.h"
#include "platform/qt/QtDialogBuilder.h"

namespace tw::qt {

class QtDialogControls : public Controls {
public:
    // The area the controls stand in (inside the border of a dialog without a title bar).
    QWidget* Client() const { return widgets_.Client; }
    // The first control of that id, or null.
    QWidget* Control(int id) const { return widgets_.Control(id); }

    void SetCaption(std::string_view text) override;
    std::string GetText(int id, int maxChars) override;
    void SetText(int id, std::string_view text) override;
    void LimitText(int id, int maxChars) override;
    void SelectAllAndFocus(int id) override;
    CheckState GetCheck(int id) override;
    void ListClear(int id) override;
    void ListAppend(int id, std::string_view text) override;
    int ListSelectedIndex(int id) override;
    std::string ListTextAt(int id, int index) override;
    void ListDeleteAt(int id, int index) override;

protected:
    // The controls of `window`, once its widgets are built.
    explicit QtDialogControls(QWidget& window) : window_(window) {}

    // While the program changes a list, its selection signals are the program's, not the user's.
    bool ProgramChangesList() const { return quietLists_ > 0; }

    DialogWidgets widgets_;
    QPointer<QWidget> focusRequest_;  // where the program put the focus, for when the window shows

private:
    QWidget& window_;
    int quietLists_ = 0;
};

}  // namespace tw::qt
