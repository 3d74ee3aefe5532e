/*
 * Carries out the program's calls on a built dialog by finding the widget of an id and casting it
 * to the kind the call needs. An id that is absent or of another kind makes a change do nothing
 * and a read return an empty or default value. Changes to lists are bracketed by a shared counter,
 * which lets the window ignore the selection signals they raise.
 */
#include "platform/qt/QtDialogControls.h"

#include <QAbstractButton>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <algorithm>

#include "platform/qt/QtControlFactory.h"
#include "platform/qt/QtLatin1.h"

namespace tw::qt {

void QtDialogControls::SetCaption(std::string_view text) {
    window_.setWindowTitle(FromLatin1(text));
    window_.setAccessibleName(FromLatin1(text));
}

std::string QtDialogControls::GetText(int id, int maxChars) {
    QWidget* widget = Control(id);
    QString text;
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        text = edit->text();
        // The text is cut to `maxChars` before EditLine sees it, and a negative limit counts as 0.
        return EditLine(ToLatin1(text.left(std::max(0, maxChars))), HasOwnCharacterCheck(edit));
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        text = label->text();
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        text = button->text();
    }
    return ToLatin1(text.left(std::max(0, maxChars)));
}

void QtDialogControls::SetText(int id, std::string_view text) {
    QWidget* widget = Control(id);
    const QString value = FromLatin1(text);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(FromLatin1(EditLine(text, HasOwnCharacterCheck(edit))));
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(value);
        // Edits named by this label take their accessible name from its text, so they must follow
        // the change.
        widgets_.UpdateEditNames(label);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(value);
        // The ampersand marks the shortcut key on the face and would be noise in a spoken name.
        button->setAccessibleName(QString(value).remove(QLatin1Char('&')));
    }
}

void QtDialogControls::LimitText(int id, int maxChars) {
    if (auto* edit = qobject_cast<QLineEdit*>(Control(id)))
        LimitEditLength(edit, maxChars);
}

void QtDialogControls::SelectAllAndFocus(int id) {
    QWidget* widget = Control(id);
    if (widget == nullptr)
        return;
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edit->selectAll();
    // Recorded as well as applied, because a window not yet shown cannot take the focus. The
    // QPointer turns null if the widget is deleted first.
    focusRequest_ = widget;
    widget->setFocus(Qt::OtherFocusReason);
}

CheckState QtDialogControls::GetCheck(int id) {
    if (auto* button = qobject_cast<QAbstractButton*>(Control(id))) {
        return button->isChecked() ? CheckState::Checked : CheckState::Unchecked;
    }
    return CheckState::Unchecked;
}

void QtDialogControls::ListClear(int id) {
    if (auto* list = qobject_cast<QListWidget*>(Control(id))) {
        // Signals arrive during the call itself, so the count must be raised before the change and
        // lowered after it. Being a count, it also stays right if such changes nest.
        ++quietLists_;
        list->clear();
        --quietLists_;
    }
}

void QtDialogControls::ListAppend(int id, std::string_view text) {
    if (auto* list = qobject_cast<QListWidget*>(Control(id))) {
        ++quietLists_;
        // In a sorted list the new item goes to its sorted place, so its index need not be the
        // last.
        list->addItem(FromLatin1(text));
        --quietLists_;
    }
}

int QtDialogControls::ListSelectedIndex(int id) {
    if (auto* list = qobject_cast<QListWidget*>(Control(id))) {
        const QList<QListWidgetItem*> selected = list->selectedItems();
        if (!selected.isEmpty())
            return list->row(selected.first());
    }
    return -1;
}

std::string QtDialogControls::ListTextAt(int id, int index) {
    if (auto* list = qobject_cast<QListWidget*>(Control(id))) {
        // An index outside the list gives a null item, and so an empty text.
        if (const QListWidgetItem* item = list->item(index))
            return ToLatin1(item->text());
    }
    return {};
}

void QtDialogControls::ListDeleteAt(int id, int index) {
    auto* list = qobject_cast<QListWidget*>(Control(id));
    if (list == nullptr || index < 0 || index >= list->count())
        return;
    ++quietLists_;
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete list->takeItem(index);
    // Nothing is selected after a deletion; the next selection is the user's.
    list->clearSelection();
    // Removing the current row makes Qt move on to a neighbour. NoUpdate drops the current row
    // without touching the selection just cleared.
    list->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    --quietLists_;
}

}  // namespace tw::qt
