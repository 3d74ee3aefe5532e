/*
 * Turns a dialog template into live Qt widgets inside a given window. The frame comes first and
 * fixes the window's size and border, then a client widget inside that border receives the
 * controls in template order. That one pass also groups radio buttons, connects input to the two
 * callbacks by control id and chains the tab stops. A second pass pairs edits and lists with the
 * static text that names them, which needs all widgets to exist. The returned DialogWidgets holds
 * plain pointers to widgets that Qt's parent links tie to the window.
 */
#include "platform/qt/QtDialogBuilder.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "platform/qt/QtControlFactory.h"
#include "platform/qt/QtDialogUnits.h"
#include "platform/qt/QtLatin1.h"

namespace tw::qt {

namespace {

constexpr int BorderWidth = 1;

// The label that names an edit: a static on its row to its left, else the nearest static
// above it that overlaps it sideways.
const ControlTemplate* LabelOf(const ControlTemplate& edit,
                               const std::vector<ControlTemplate>& controls) {
    const ControlTemplate* best = nullptr;
    int bestDistance = 0;
    for (const ControlTemplate& c : controls) {
        if (c.Kind != ControlKind::Static)
            continue;
        // A label counts as on the edit's row when its vertical middle falls within the edit: one
        // at Y 10, height 8, has its middle at 14 and matches an edit spanning 8 to 20. The 2
        // units of slack here and below let a label overlap the edit slightly.
        const int middle = c.Y + c.Height / 2;
        const bool sameRow =
            middle >= edit.Y && middle <= edit.Y + edit.Height && c.X + c.Width <= edit.X + 2;
        const bool above =
            c.Y + c.Height <= edit.Y + 2 && c.X < edit.X + edit.Width && c.X + c.Width > edit.X;
        if (!sameRow && !above)
            continue;
        // The 1000 ranks statics above behind those on the row: a label ending 5 units left of the
        // edit scores 5, one ending 2 units above it scores 1002. The lowest score wins, and on a
        // tie the earlier control stays.
        const int distance = sameRow ? edit.X - (c.X + c.Width) : 1000 + edit.Y - (c.Y + c.Height);
        if (best == nullptr || distance < bestDistance) {
            best = &c;
            bestDistance = distance;
        }
    }
    return best;
}

// The window's title bar or border, font, colours and names; returns the border's width.
int BuildFrame(QDialog& window, const DialogTemplate& dialogTemplate, QSize clientSize) {
    const bool titled = (dialogTemplate.Flags & DialogCaption) != 0;
    const QString caption = FromLatin1(dialogTemplate.WindowText);

    window.setFont(TemplateFont(dialogTemplate));
    if (dialogTemplate.Look == DialogLook::Grey)
        window.setPalette(QPalette(QColor(192, 192, 192)));
    window.setWindowTitle(caption);
    window.setAccessibleName(caption.isEmpty() ? FromLatin1(dialogTemplate.Name) : caption);
    window.setObjectName(FromLatin1(dialogTemplate.Name));

    int border = 0;
    if (titled) {
        // CustomizeWindowHint turns off the default title bar buttons, so a close button appears
        // only when the template asks for a system menu.
        Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if ((dialogTemplate.Flags & DialogSysMenu) != 0)
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        window.setWindowFlags(flags);
    } else {
        window.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
        border = BorderWidth;
        // Made before the client widget, so it lies beneath it in the stacking order; the client
        // is inset by the border, which leaves the box line visible around it.
        auto* frame = new QFrame(&window);
        frame->setFrameStyle(QFrame::Box | QFrame::Plain);
        frame->setLineWidth(BorderWidth);
        frame->setGeometry(0, 0, clientSize.width() + 2 * border, clientSize.height() + 2 * border);
    }
    // The border is added outside the client area, so controls keep their room: a 200 by 100
    // client without a title bar gives a 202 by 102 window, with one it stays 200 by 100.
    window.setFixedSize(clientSize.width() + 2 * border, clientSize.height() + 2 * border);
    return border;
}

}  // namespace

QWidget* DialogWidgets::Control(int id) const {
    const auto found = ById.find(id);
    return found != ById.end() ? found->second : nullptr;
}

// Reads the label's present text, so calling this again after the text changes renames all the
// fields paired with it. The unchecked cast to QLabel holds because only widgets of static
// controls are entered as keys; any other widget returns early.
void DialogWidgets::UpdateEditNames(QWidget* label) const {
    const auto found = Labelled.find(label);
    if (found == Labelled.end())
        return;
    const QString name = static_cast<QLabel*>(label)->text().trimmed();
    for (QWidget* edit : found->second) edit->setAccessibleName(name);
}

DialogWidgets BuildDialogWidgets(QDialog& window, const DialogTemplate& dialogTemplate,
                                 std::function<void(int)> pressed,
                                 std::function<void(int)> selectionChanged) {
    const DialogUnits units = DialogUnits::For(dialogTemplate);
    const QSize clientSize(units.X(dialogTemplate.Width), units.Y(dialogTemplate.Height));
    const int border = BuildFrame(window, dialogTemplate, clientSize);

    DialogWidgets widgets;
    widgets.Client = new QWidget(&window);
    widgets.Client->setObjectName(QStringLiteral("client"));
    widgets.Client->setGeometry(border, border, clientSize.width(), clientSize.height());

    QButtonGroup* radioRun = nullptr;
    QWidget* previous = nullptr;
    std::vector<QWidget*> shades;
    // Keyed by the address of the template entry, not by id, so controls that share an id stay
    // distinct. LabelOf returns pointers into the same list, which makes its result usable as a
    // key here.
    std::map<const ControlTemplate*, QWidget*> made;
    for (const ControlTemplate& control : dialogTemplate.Controls) {
        QWidget* widget = MakeControl(control, widgets.Client, units);
        made[&control] = widget;
        widgets.ById.emplace(control.Id, widget);
        const int id = control.Id;

        // A run of radio buttons ends at any other control and at one that starts a group.
        if (control.Kind == ControlKind::RadioButton) {
            if (radioRun == nullptr || (control.Flags & Group) != 0) {
                radioRun = new QButtonGroup(&window);
                radioRun->setExclusive(true);
            }
            radioRun->addButton(static_cast<QAbstractButton*>(widget));
        } else {
            radioRun = nullptr;
        }

        switch (control.Kind) {
            case ControlKind::PushButton:
            case ControlKind::FaceButton: {
                auto* button = static_cast<QPushButton*>(widget);
                // The lambda holds its own copy of the callback, and naming the window as context
                // ends the connection when the window is destroyed.
                QObject::connect(button, &QPushButton::clicked, &window,
                                 [pressed, id] { pressed(id); });
                break;
            }
            case ControlKind::RadioButton:
                // Qt emits clicked for a user's click but not for setChecked, so setting a radio
                // button from code does not call back.
                QObject::connect(static_cast<QAbstractButton*>(widget), &QAbstractButton::clicked,
                                 &window, [pressed, id] { pressed(id); });
                break;
            case ControlKind::ListBox:
                if ((control.Flags & NotifySelection) != 0) {
                    auto* list = static_cast<QListWidget*>(widget);
                    // Unlike clicked, this signal also comes when code changes the selection, so
                    // the callback can run without any user action.
                    QObject::connect(list, &QListWidget::itemSelectionChanged, &window,
                                     [selectionChanged, id] { selectionChanged(id); });
                }
                break;
            case ControlKind::Shade:
                shades.push_back(widget);
                break;
            default:
                break;
        }

        // Each stop is linked to the one before it, so Tab follows template order. Controls made
        // with NoFocus, such as statics, are passed over even if flagged as stops.
        if ((control.Flags & TabStop) != 0 && widget->focusPolicy() != Qt::NoFocus) {
            if (previous != nullptr)
                QWidget::setTabOrder(previous, widget);
            previous = widget;
            widgets.TabStops.push_back(widget);
        }
    }

    // A separate pass, since a label may stand later in the template than the field it names.
    for (const ControlTemplate& control : dialogTemplate.Controls) {
        if (control.Kind != ControlKind::Edit && control.Kind != ControlKind::ListBox)
            continue;
        if (const ControlTemplate* label = LabelOf(control, dialogTemplate.Controls)) {
            QWidget* labelWidget = made[label];
            // One label can name several fields: all of them are listed here, while a QLabel has a
            // single buddy, so the last field paired keeps that role.
            widgets.Labelled[labelWidget].push_back(made[&control]);
            static_cast<QLabel*>(labelWidget)->setBuddy(made[&control]);
            widgets.UpdateEditNames(labelWidget);
        }
    }
    // Panels and rules lie behind the controls they frame.
    for (QWidget* shade : shades) shade->lower();
    return widgets;
}

}  // namespace tw::qt
