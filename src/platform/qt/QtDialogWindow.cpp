/*
 * Builds a template's widgets and runs them as a modal dialog, or as a bare window when no
 * `Dialog` is given. Button presses, selection changes, Enter and Escape are handed to `rules_`,
 * which also holds the result: EndDialog records it there and closes the window if it is on
 * screen, and RunModal returns it. RunModal starts the rules before anything is shown, so the
 * wanted focus waits in `focusRequest_` until showEvent applies it. Without rules, those presses
 * and keys have no effect.
 */
#include "platform/qt/QtDialogWindow.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QShowEvent>
#include <algorithm>

#include "platform/qt/QtDialogUnits.h"

namespace tw::qt {

namespace {

constexpr int NoFocusedControl = 0;  // no template control has id 0

}  // namespace

QtDialogWindow::QtDialogWindow(const DialogTemplate& dialogTemplate, Dialog* dialog, QWidget* owner,
                               QWidget* ownerClient)
    : QDialog(owner), QtDialogControls(static_cast<QWidget&>(*this)), dialog_(dialog) {
    if (dialog_ != nullptr)
        rules_ = std::make_unique<DialogRules>(*dialog_, *this);
    widgets_ = BuildDialogWidgets(
        *this, dialogTemplate, [this](int id) { Pressed(id); },
        [this](int id) { SelectionChanged(id); });
    const DialogUnits units = DialogUnits::For(dialogTemplate);
    const QPoint offset = units.Point(dialogTemplate.X, dialogTemplate.Y);
    // Without an owner area the offset counts from the screen's origin.
    move(ownerClient != nullptr ? ownerClient->mapToGlobal(offset) : offset);
}

QWidget* QtDialogWindow::FirstTabStop() const {
    for (QWidget* widget : widgets_.TabStops) {
        if (widget->isEnabled())
            return widget;
    }
    return nullptr;
}

int QtDialogWindow::IdOf(const QWidget* widget) const {
    for (const auto& [id, control] : widgets_.ById) {
        if (control == widget)
            return id;
    }
    return NoFocusedControl;
}

int QtDialogWindow::RunModal() {
    if (!rules_)
        return IdCancel;
    rules_->Start();
    // Start may already have ended the dialog. EndDialog then only records the result, as the
    // window is not visible yet, and the loop is never entered.
    if (rules_->Ended())
        return rules_->Result();
    QWidget* first = focusRequest_ ? focusRequest_.data() : FirstTabStop();
    // Only the default focus selects the edit's text; a focus requested earlier leaves the
    // selection alone.
    if (!focusRequest_) {
        if (auto* edit = qobject_cast<QLineEdit*>(first))
            edit->selectAll();
    }
    focusRequest_ = first;
    setWindowModality(Qt::ApplicationModal);
    exec();
    return rules_->Result();
}

void QtDialogWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (focusRequest_)
        focusRequest_->setFocus(Qt::OtherFocusReason);
}

void QtDialogWindow::Pressed(int id) {
    if (rules_)
        rules_->Press(id);
}

void QtDialogWindow::SelectionChanged(int id) {
    if (ProgramChangesList() || !rules_)
        return;  // the program's own change of the list
    if (!rules_->NoteSelectionChange(id))
        return;
    // Answered from the loop, once the list has finished its own work.
    QPointer<QtDialogWindow> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self && self->rules_)
                self->rules_->DeliverNotifications();
        },
        Qt::QueuedConnection);
}

void QtDialogWindow::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter on the number pad carries KeypadModifier, so it is masked out to let both Enter keys
    // pass the test below.
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (enter && modifiers == Qt::NoModifier) {
        if (rules_)
            rules_->PressEnter(IdOf(focusWidget()));
        return;
    }
    QDialog::keyPressEvent(event);  // Escape comes back as reject()
}

// Tab and Shift+Tab go from tab stop to tab stop in template order, radio buttons included.
bool QtDialogWindow::focusNextPrevChild(bool next) {
    const std::vector<QWidget*>& tabStops = widgets_.TabStops;
    if (tabStops.empty())
        return QDialog::focusNextPrevChild(next);
    const auto count = static_cast<int>(tabStops.size());
    const auto found = std::find(tabStops.begin(), tabStops.end(), focusWidget());
    // With focus outside the tab stops the search starts just beyond an end. For 4 stops, Tab
    // gives (-1 + 1 + 4) % 4 = 0 and Shift+Tab (4 - 1 + 4) % 4 = 3. Adding `count` keeps the
    // dividend from going negative when stepping back from 0.
    int index =
        found != tabStops.end() ? static_cast<int>(found - tabStops.begin()) : (next ? -1 : count);
    for (int step = 0; step < count; ++step) {
        index = (index + (next ? 1 : -1) + count) % count;
        QWidget* candidate = tabStops[static_cast<std::size_t>(index)];
        if (candidate->isEnabled() && candidate->isVisible()) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

// Escape and the close box.
void QtDialogWindow::reject() {
    // QDialog::reject is not called, so the window stays open until EndDialog calls done().
    if (rules_)
        rules_->PressEscape();
}

void QtDialogWindow::EndDialog(int result) {
    if (rules_)
        rules_->End(result);
    if (isVisible())
        done(result);
}

}  // namespace tw::qt
