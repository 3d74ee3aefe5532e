// A dialog window built from a template: real widgets at their dialog-unit places, reached by
// id through `Controls`. Clicks and keys go to the `DialogRules` every backend shares, which
// route them to the `Dialog` object; the window only turns widget signals into those calls.
#pragma once

#include <QDialog>
#include <QPointer>
#include <map>
#include <memory>
#include <vector>

#include "platform/Dialog.h"
#include "platform/DialogRules.h"
#include "platform/DialogTemplate.h"

class QPushButton;

namespace tw::qt {

class QtDialogWindow : public QDialog, public Controls {
    Q_OBJECT

public:
    // `dialog` may be null for a window that only shows (a modeless status box). `owner` is
    // the window it belongs to and `ownerClient` the area its position is counted from.
    QtDialogWindow(const DialogTemplate& dialogTemplate, Dialog* dialog, QWidget* owner,
                   QWidget* ownerClient);

    // The area the controls stand in (inside the border of a dialog without a title bar).
    QWidget* Client() const { return client_; }
    // The first control of that id, or null.
    QWidget* Control(int id) const;

    // Runs the dialog modally: OnInit, then the loop until EndDialog.
    int RunModal();

    // Controls.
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
    int ListCount(int id) override;
    void EndDialog(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void reject() override;
    bool focusNextPrevChild(bool next) override;

private:
    void Build(const DialogTemplate& dialogTemplate);
    void Pressed(int id);
    void SelectionChanged(int id);
    int IdOf(const QWidget* widget) const;
    void UpdateEditNames(QWidget* label);
    QWidget* FirstTabStop() const;

    Dialog* dialog_;
    std::unique_ptr<DialogRules> rules_;  // none for a window that only shows
    QWidget* client_ = nullptr;
    std::map<int, QWidget*> byId_;
    std::vector<QWidget*> tabStops_;
    std::map<QWidget*, std::vector<QWidget*>> labelled_;  // label -> the edits it names
    QPointer<QWidget> focusRequest_;
    int quietLists_ = 0;  // list changes made by the program report nothing
};

}  // namespace tw::qt
