// A dialog window built from a template: real widgets at their dialog-unit places, reached by
// id through `Controls`. Clicks and keys go to the `DialogRules` every backend shares, which
// route them to the `Dialog` object; the window only turns widget signals into those calls.
#pragma once

#include <QDialog>
#include <memory>

#include "platform/Dialog.h"
#include "platform/DialogRules.h"
#include "platform/DialogTemplate.h"
#include "platform/qt/QtDialogControls.h"

namespace tw::qt {

class QtDialogWindow : public QDialog, public QtDialogControls {
    Q_OBJECT

public:
    // `dialog` may be null for a window that only shows (a modeless status box). `owner` is
    // the window it belongs to and `ownerClient` the area its position is counted from.
    QtDialogWindow(const DialogTemplate& dialogTemplate, Dialog* dialog, QWidget* owner,
                   QWidget* ownerClient);

    // Runs the dialog modally: OnInit, then the loop until EndDialog.
    int RunModal();

    // Closes the dialog; RunModal then returns `result`.
    void EndDialog(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void reject() override;
    bool focusNextPrevChild(bool next) override;

private:
    void Pressed(int id);
    void SelectionChanged(int id);
    int IdOf(const QWidget* widget) const;
    QWidget* FirstTabStop() const;

    Dialog* dialog_;
    std::unique_ptr<DialogRules> rules_;  // none for a window that only shows
};

}  // namespace tw::qt
