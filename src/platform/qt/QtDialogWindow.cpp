#include "platform/qt/QtDialogWindow.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFrame>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <algorithm>

#include "platform/qt/QtControlFactory.h"
#include "platform/qt/QtDialogUnits.h"
#include "platform/qt/QtLatin1.h"

namespace tw::qt {

namespace {

constexpr int BorderWidth = 1;
constexpr int NoFocusedControl = 0;  // no template control has id 0

bool IsBorlandClass(const std::string& className) {
    const QString name = FromLatin1(className);
    return name.compare(QLatin1String("bordlg"), Qt::CaseInsensitive) == 0;
}

// The label that names an edit: a static on its row to its left, else the nearest static
// above it that overlaps it sideways.
const ControlTemplate* LabelOf(const ControlTemplate& edit,
                               const std::vector<ControlTemplate>& controls) {
    const ControlTemplate* best = nullptr;
    int bestDistance = 0;
    for (const ControlTemplate& c : controls) {
        if (c.Kind != ControlKind::Static)
            continue;
        const int middle = c.Y + c.Height / 2;
        const bool sameRow =
            middle >= edit.Y && middle <= edit.Y + edit.Height && c.X + c.Width <= edit.X + 2;
        const bool above =
            c.Y + c.Height <= edit.Y + 2 && c.X < edit.X + edit.Width && c.X + c.Width > edit.X;
        if (!sameRow && !above)
            continue;
        const int distance = sameRow ? edit.X - (c.X + c.Width) : 1000 + edit.Y - (c.Y + c.Height);
        if (best == nullptr || distance < bestDistance) {
            best = &c;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace

QtDialogWindow::QtDialogWindow(const DialogTemplate& dialogTemplate, Dialog* dialog, QWidget* owner,
                               QWidget* ownerClient)
    : QDialog(owner), dialog_(dialog) {
    if (dialog_ != nullptr)
        rules_ = std::make_unique<DialogRules>(*dialog_, *this);
    Build(dialogTemplate);
    const DialogUnits units = DialogUnits::For(dialogTemplate);
    const QPoint offset = units.Point(dialogTemplate.X, dialogTemplate.Y);
    move(ownerClient != nullptr ? ownerClient->mapToGlobal(offset) : offset);
}

void QtDialogWindow::Build(const DialogTemplate& dialogTemplate) {
    const DialogUnits units = DialogUnits::For(dialogTemplate);
    const QSize clientSize(units.X(dialogTemplate.Width), units.Y(dialogTemplate.Height));
    const bool titled = (dialogTemplate.Flags & DialogCaption) != 0;
    const QString caption = FromLatin1(dialogTemplate.WindowText);

    setFont(TemplateFont(dialogTemplate));
    if (IsBorlandClass(dialogTemplate.ClassName))
        setPalette(QPalette(QColor(192, 192, 192)));
    setWindowTitle(caption);
    setAccessibleName(caption.isEmpty() ? FromLatin1(dialogTemplate.Name) : caption);
    setObjectName(FromLatin1(dialogTemplate.Name));

    int border = 0;
    if (titled) {
        Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if ((dialogTemplate.Flags & DialogSysMenu) != 0)
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        setWindowFlags(flags);
    } else {
        setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
        border = BorderWidth;
        auto* frame = new QFrame(this);
        frame->setFrameStyle(QFrame::Box | QFrame::Plain);
        frame->setLineWidth(BorderWidth);
        frame->setGeometry(0, 0, clientSize.width() + 2 * border, clientSize.height() + 2 * border);
    }
    setFixedSize(clientSize.width() + 2 * border, clientSize.height() + 2 * border);

    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("client"));
    client_->setGeometry(border, border, clientSize.width(), clientSize.height());

    QButtonGroup* radioRun = nullptr;
    QWidget* previous = nullptr;
    std::vector<QWidget*> shades;
    std::map<const ControlTemplate*, QWidget*> made;
    for (const ControlTemplate& control : dialogTemplate.Controls) {
        QWidget* widget = MakeControl(control, client_, units);
        made[&control] = widget;
        byId_.emplace(control.Id, widget);
        const int id = control.Id;

        // A run of radio buttons ends at any other control and at one that starts a group.
        if (control.Kind == ControlKind::RadioButton) {
            if (radioRun == nullptr || (control.Flags & Group) != 0) {
                radioRun = new QButtonGroup(this);
                radioRun->setExclusive(true);
            }
            radioRun->addButton(static_cast<QAbstractButton*>(widget));
        } else {
            radioRun = nullptr;
        }

        switch (control.Kind) {
            case ControlKind::PushButton:
            case ControlKind::BwccButton: {
                auto* button = static_cast<QPushButton*>(widget);
                connect(button, &QPushButton::clicked, this, [this, id] { Pressed(id); });
                break;
            }
            case ControlKind::RadioButton:
                connect(static_cast<QAbstractButton*>(widget), &QAbstractButton::clicked, this,
                        [this, id] { Pressed(id); });
                break;
            case ControlKind::ListBox:
                if ((control.Flags & NotifySelection) != 0) {
                    auto* list = static_cast<QListWidget*>(widget);
                    connect(list, &QListWidget::itemSelectionChanged, this,
                            [this, id] { SelectionChanged(id); });
                }
                break;
            case ControlKind::Shade:
                shades.push_back(widget);
                break;
            default:
                break;
        }

        if ((control.Flags & TabStop) != 0 && widget->focusPolicy() != Qt::NoFocus) {
            if (previous != nullptr)
                setTabOrder(previous, widget);
            previous = widget;
            tabStops_.push_back(widget);
        }
    }

    for (const ControlTemplate& control : dialogTemplate.Controls) {
        if (control.Kind != ControlKind::Edit && control.Kind != ControlKind::ListBox)
            continue;
        if (const ControlTemplate* label = LabelOf(control, dialogTemplate.Controls)) {
            QWidget* labelWidget = made[label];
            labelled_[labelWidget].push_back(made[&control]);
            static_cast<QLabel*>(labelWidget)->setBuddy(made[&control]);
            UpdateEditNames(labelWidget);
        }
    }
    // Panels and rules lie behind the controls they frame.
    for (QWidget* shade : shades) shade->lower();
}

void QtDialogWindow::UpdateEditNames(QWidget* label) {
    const auto found = labelled_.find(label);
    if (found == labelled_.end())
        return;
    const QString name = static_cast<QLabel*>(label)->text().trimmed();
    for (QWidget* edit : found->second) edit->setAccessibleName(name);
}

QWidget* QtDialogWindow::Control(int id) const {
    const auto found = byId_.find(id);
    return found != byId_.end() ? found->second : nullptr;
}

QWidget* QtDialogWindow::FirstTabStop() const {
    for (QWidget* widget : tabStops_) {
        if (widget->isEnabled())
            return widget;
    }
    return nullptr;
}

int QtDialogWindow::IdOf(const QWidget* widget) const {
    for (const auto& [id, control] : byId_) {
        if (control == widget)
            return id;
    }
    return NoFocusedControl;
}

int QtDialogWindow::RunModal() {
    if (!rules_)
        return IdCancel;
    rules_->Start();
    if (rules_->Ended())
        return rules_->Result();
    QWidget* first = focusRequest_ ? focusRequest_.data() : FirstTabStop();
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
    if (quietLists_ > 0 || !rules_)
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
    if (tabStops_.empty())
        return QDialog::focusNextPrevChild(next);
    const auto count = static_cast<int>(tabStops_.size());
    const auto found = std::find(tabStops_.begin(), tabStops_.end(), focusWidget());
    int index = found != tabStops_.end() ? static_cast<int>(found - tabStops_.begin())
                                         : (next ? -1 : count);
    for (int step = 0; step < count; ++step) {
        index = (index + (next ? 1 : -1) + count) % count;
        QWidget* candidate = tabStops_[static_cast<std::size_t>(index)];
        if (candidate->isEnabled() && candidate->isVisible()) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

// Escape and the close box.
void QtDialogWindow::reject() {
    if (rules_)
        rules_->PressEscape();
}

void QtDialogWindow::SetCaption(std::string_view text) {
    setWindowTitle(FromLatin1(text));
    setAccessibleName(FromLatin1(text));
}

std::string QtDialogWindow::GetText(int id, int maxChars) {
    QWidget* widget = Control(id);
    QString text;
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        text = edit->text();
        return EditLine(ToLatin1(text.left(std::max(0, maxChars))), HasOwnCharacterCheck(edit));
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        text = label->text();
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        text = button->text();
    }
    return ToLatin1(text.left(std::max(0, maxChars)));
}

void QtDialogWindow::SetText(int id, std::string_view text) {
    QWidget* widget = Control(id);
    const QString value = FromLatin1(text);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(FromLatin1(EditLine(text, HasOwnCharacterCheck(edit))));
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(value);
        UpdateEditNames(label);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(value);
        button->setAccessibleName(QString(value).remove(QLatin1Char('&')));
    }
}

void QtDialogWindow::LimitText(int id, int maxChars) {
    if (auto* edit = qobject_cast<QLineEdit*>(Control(id)))
        LimitEditLength(edit, maxChars);
}

void QtDialogWindow::SelectAllAndFocus(int id) {
    QWidget* widget = Control(id);
    if (widget == nullptr)
        return;
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edit->selectAll();
    focusRequest_ = widget;
    widget->setFocus(Qt::OtherFocusReason);
}

CheckState QtDialogWindow::GetCheck(int id) {
    if (auto* button = qobject_cast<QAbstractButton*>(Control(id))) {
        return button->isChecked() ? CheckState::Checked : CheckState::Unchecked;
    }
    return CheckState::Unchecked;
}

void QtDialogWindow::ListClear(int id) {
    if (auto* list = qobject_cast<QListWidget*>(Control(id))) {
        ++quietLists_;
        list->clear();
        --quietLists_;
    }
}

void QtDialogWindow::ListAppend(int id, std::string_view text) {
    if (auto* list = qobject_cast<QListWidget*>(Control(id))) {
        ++quietLists_;
        list->addItem(FromLatin1(text));
        --quietLists_;
    }
}

int QtDialogWindow::ListSelectedIndex(int id) {
    if (auto* list = qobject_cast<QListWidget*>(Control(id))) {
        const QList<QListWidgetItem*> selected = list->selectedItems();
        if (!selected.isEmpty())
            return list->row(selected.first());
    }
    return -1;
}

std::string QtDialogWindow::ListTextAt(int id, int index) {
    if (auto* list = qobject_cast<QListWidget*>(Control(id))) {
        if (const QListWidgetItem* item = list->item(index))
            return ToLatin1(item->text());
    }
    return {};
}

void QtDialogWindow::ListDeleteAt(int id, int index) {
    auto* list = qobject_cast<QListWidget*>(Control(id));
    if (list == nullptr || index < 0 || index >= list->count())
        return;
    ++quietLists_;
    delete list->takeItem(index);
    // Nothing is selected after a deletion; the next selection is the user's.
    list->clearSelection();
    list->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    --quietLists_;
}

int QtDialogWindow::ListCount(int id) {
    if (auto* list = qobject_cast<QListWidget*>(Control(id)))
        return list->count();
    return 0;
}

void QtDialogWindow::EndDialog(int result) {
    if (rules_)
        rules_->End(result);
    if (isVisible())
        done(result);
}

}  // namespace tw::qt
