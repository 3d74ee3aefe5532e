#include "platform/qt/QtControlFactory.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QValidator>
#include <algorithm>

#include "platform/Dialog.h"
#include "platform/qt/QtLatin1.h"

namespace tw::qt {

namespace {

// A QLineEdit's own longest text.
constexpr int MaxEditLength = 32767;

// What an edit takes, however the text comes (typed, pasted, dropped, set by the program):
// one line of Latin-1 characters as TakeEditCharacter says and, without horizontal scrolling,
// no more than fits between its borders, so typing stops at the right edge. Of a pasted text
// the edit keeps the part before its first line end (or other character it does not take),
// and of that as much as fits. Qt has cut the paste to the edit's length limit already (see
// LengthRoom), so a long paste costs one pass over what is left and two or three
// measurements of texts no longer than the edit.
class EditInputValidator : public QValidator {
public:
    EditInputValidator(QLineEdit* edit, bool scrolls, bool ownCharacterCheck)
        : QValidator(edit),
          edit_(edit),
          scrolls_(scrolls),
          ownCharacterCheck_(ownCharacterCheck),
          accepted_(edit->text()) {}

    bool OwnCharacterCheck() const { return ownCharacterCheck_; }

    // More characters than the edit can show, though not many more: every character it takes
    // is a pixel wide or more. As its length limit, it makes Qt cut a long paste before
    // inserting and checking it.
    int LengthRoom() const { return scrolls_ ? MaxEditLength : std::max(1, TextRoom()); }

    State validate(QString& input, int& position) const override {
        const Change change = ChangeFrom(accepted_, input, position);
        const QString inserted = input.mid(change.Start, change.InsertedLength);
        const QString head = input.left(change.Start);
        const QString tail = input.mid(change.Start + change.InsertedLength);
        QString kept = Taken(inserted);
        kept.truncate(FittingLength(head, kept, tail));
        if (kept != inserted) {
            if (kept.isEmpty() && !change.Removed)
                return Invalid;  // nothing of it can be taken: the edit stays as it was
            input = head + kept + tail;
            position = static_cast<int>(head.size() + kept.size());
        }
        accepted_ = input;
        return Acceptable;
    }

private:
    // The run of `now` that replaced a run of `before`: the inserted run ends at the cursor
    // when the text after the cursor is the old text's end, as after typing or pasting.
    struct Change {
        qsizetype Start = 0;
        qsizetype InsertedLength = 0;
        bool Removed = false;
    };
    static Change ChangeFrom(const QString& before, const QString& now, int cursor) {
        qsizetype end = std::clamp<qsizetype>(cursor, 0, now.size());
        qsizetype suffix = now.size() - end;
        if (suffix > before.size() || !before.endsWith(QStringView(now).mid(end))) {
            suffix = 0;
            while (suffix < before.size() && suffix < now.size() &&
                   before[before.size() - 1 - suffix] == now[now.size() - 1 - suffix]) {
                ++suffix;
            }
            end = now.size() - suffix;
        }
        qsizetype prefix = 0;
        const qsizetype prefixRoom = std::min(before.size() - suffix, end);
        while (prefix < prefixRoom && before[prefix] == now[prefix]) ++prefix;
        return {prefix, end - prefix, before.size() - suffix > prefix};
    }

    // What the edit takes of a text: up to the first character it does not take (a character
    // beyond Latin-1 among them), with tabs as blanks.
    QString Taken(const QString& text) const {
        QString taken = text;
        for (qsizetype i = 0; i < taken.size(); ++i) {
            const char16_t c = taken[i].unicode();
            const EditCharacter how =
                c > 0xFF ? EditCharacter::Ends : TakeEditCharacter(c, ownCharacterCheck_);
            if (how == EditCharacter::Ends) {
                taken.truncate(i);
                break;
            }
            if (how == EditCharacter::Blank)
                taken[i] = QLatin1Char(' ');
        }
        return taken;
    }

    // The length of the longest start of `text` that fits between `head` and `tail`: the
    // characters' own widths give it nearly, and a measurement or two on either side makes it
    // exact (the width of a text is not quite the sum of its characters').
    qsizetype FittingLength(const QString& head, const QString& text, const QString& tail) const {
        if (scrolls_ || text.isEmpty())
            return text.size();
        const QFontMetrics metrics = edit_->fontMetrics();
        const int room = TextRoom();
        const auto fits = [&](qsizetype length) {
            return metrics.horizontalAdvance(head + text.left(length) + tail) <= room;
        };
        int width = metrics.horizontalAdvance(head + tail);
        qsizetype length = 0;
        while (length < text.size()) {
            width += metrics.horizontalAdvance(text[length]);
            if (width > room)
                break;
            ++length;
        }
        while (length > 0 && !fits(length)) --length;
        while (length < text.size() && fits(length + 1)) ++length;
        return length;
    }

    int TextRoom() const {
        QStyleOptionFrame option;
        option.initFrom(edit_);
        option.rect = edit_->rect();
        option.lineWidth = edit_->hasFrame() ? edit_->style()->pixelMetric(
                                                   QStyle::PM_DefaultFrameWidth, &option, edit_)
                                             : 0;
        option.midLineWidth = 0;
        option.state |= QStyle::State_Sunken;
        const QRect contents =
            edit_->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit_);
        const QMargins margins = edit_->textMargins();
        constexpr int innerMargin = 2;  // QLineEdit's own space at each side
        constexpr int cursorWidth = 1;
        return contents.width() - margins.left() - margins.right() - 2 * innerMargin - cursorWidth;
    }

    QLineEdit* edit_;
    bool scrolls_;
    bool ownCharacterCheck_;
    // The text last taken: what the next change is measured against.
    mutable QString accepted_;
};

QWidget* MakeStatic(const ControlTemplate& control, QWidget* parent) {
    auto* label = new QLabel(FromLatin1(control.Text), parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(((control.Flags & AlignRight) != 0 ? Qt::AlignRight : Qt::AlignLeft) |
                        Qt::AlignTop);
    if ((control.Flags & Border) != 0)
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
    return label;
}

QWidget* MakeEdit(const ControlTemplate& control, QWidget* parent) {
    auto* edit = new QLineEdit(FromLatin1(control.Text), parent);
    edit->setFrame((control.Flags & Border) != 0);
    edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    edit->setValidator(new EditInputValidator(edit, (control.Flags & AutoHScroll) != 0,
                                              (control.Flags & OwnCharacterCheck) != 0));
    return edit;
}

QWidget* MakeButton(const ControlTemplate& control, QWidget* parent) {
    auto* button = new QPushButton(FromLatin1(control.Text), parent);
    button->setAutoDefault(false);
    if (control.Kind == ControlKind::FaceButton) {
        // The OK and Cancel faces: a standard icon beside the word.
        const bool isCancel = control.Id == 2;
        button->setText(control.Text.empty()
                            ? (isCancel ? QStringLiteral("Cancel") : QStringLiteral("OK"))
                            : FromLatin1(control.Text));
        button->setIcon(parent->style()->standardIcon(isCancel ? QStyle::SP_DialogCancelButton
                                                               : QStyle::SP_DialogOkButton));
    }
    if ((control.Flags & DefaultButton) != 0)
        button->setDefault(true);
    return button;
}

QWidget* MakeListBox(const ControlTemplate& control, QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setSortingEnabled((control.Flags & Sorted) != 0);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy((control.Flags & VScroll) != 0 ? Qt::ScrollBarAsNeeded
                                                                    : Qt::ScrollBarAlwaysOff);
    list->setFrameStyle((control.Flags & Border) != 0 ? QFrame::Box | QFrame::Plain
                                                      : QFrame::NoFrame);
    return list;
}

QWidget* MakeShade(const ControlTemplate& control, QWidget* parent) {
    auto* frame = new QFrame(parent);
    switch (control.ShadeStyle) {
        case ShadeGroove:
            frame->setFrameStyle(QFrame::HLine | QFrame::Sunken);
            break;
        case ShadeRidge:
            frame->setFrameStyle(QFrame::HLine | QFrame::Raised);
            break;
        case ShadeVerticalRidge:
            frame->setFrameStyle(QFrame::VLine | QFrame::Raised);
            break;
        case ShadeRecessedPanel:
        case ShadeRecessedCaptionPanel:
        default:
            frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            break;
    }
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    return frame;
}

QWidget* MakeIcon(const ControlTemplate& control, QWidget* parent) {
    auto* label = new QLabel(parent);
    if (control.Picture != nullptr)
        label->setPixmap(QPixmap(control.Picture));
    return label;
}

}  // namespace

void LimitEditLength(QLineEdit* edit, int maxChars) {
    const auto* validator = dynamic_cast<const EditInputValidator*>(edit->validator());
    const int room = validator != nullptr ? validator->LengthRoom() : MaxEditLength;
    edit->setMaxLength(std::clamp(maxChars, 0, room));
}

bool HasOwnCharacterCheck(const QLineEdit* edit) {
    const auto* validator = dynamic_cast<const EditInputValidator*>(edit->validator());
    return validator != nullptr && validator->OwnCharacterCheck();
}

QString ControlObjectName(int id) {
    return QStringLiteral("id%1").arg(id);
}

QWidget* MakeControl(const ControlTemplate& control, QWidget* parent, const DialogUnits& units) {
    QWidget* widget = nullptr;
    switch (control.Kind) {
        case ControlKind::Static:
            widget = MakeStatic(control, parent);
            break;
        case ControlKind::Edit:
            widget = MakeEdit(control, parent);
            break;
        case ControlKind::PushButton:
        case ControlKind::FaceButton:
            widget = MakeButton(control, parent);
            break;
        case ControlKind::RadioButton:
            // Exclusive within the button group the dialog gives each run; staying
            // auto-exclusive is also what makes it read as a radio button.
            widget = new QRadioButton(FromLatin1(control.Text), parent);
            break;
        case ControlKind::ListBox:
            widget = MakeListBox(control, parent);
            break;
        case ControlKind::Shade:
            widget = MakeShade(control, parent);
            break;
        case ControlKind::Icon:
            widget = MakeIcon(control, parent);
            break;
    }
    QRect place = units.Rect(control.X, control.Y, control.Width, control.Height);
    if (control.Kind == ControlKind::Icon) {
        // An icon control takes the size of its picture.
        const auto* label = static_cast<QLabel*>(widget);
        const QSize picture = label->pixmap().size();
        if (!picture.isEmpty())
            place.setSize(picture);
    }
    widget->setGeometry(place);
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        LimitEditLength(edit, MaxEditLength);
    widget->setObjectName(ControlObjectName(control.Id));

    const bool tabStop = (control.Flags & TabStop) != 0;
    switch (control.Kind) {
        case ControlKind::Static:
        case ControlKind::Shade:
        case ControlKind::Icon:
            widget->setFocusPolicy(Qt::NoFocus);
            break;
        default:
            widget->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
            break;
    }
    // A label reads its own text out, so only the buttons get a name here.
    if (control.Kind == ControlKind::PushButton || control.Kind == ControlKind::FaceButton ||
        control.Kind == ControlKind::RadioButton) {
        QString name = FromLatin1(control.Text);
        if (control.Kind == ControlKind::FaceButton && name.isEmpty()) {
            name = static_cast<QPushButton*>(widget)->text();
        }
        name.remove(QLatin1Char('&'));
        widget->setAccessibleName(name);
    }
    return widget;
}

}  // namespace tw::qt
