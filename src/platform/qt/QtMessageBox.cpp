#include "platform/qt/QtMessageBox.h"

#include <QKeyEvent>
#include <QMessageBox>
#include <QObject>
#include <QPushButton>

#include "platform/qt/QtLatin1.h"

namespace tw::qt {

namespace {

QMessageBox::Icon BoxIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Stop:
            return QMessageBox::Critical;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::Warning:
            return QMessageBox::Warning;
    }
    return QMessageBox::NoIcon;
}

// Y and N answer a Yes/No box without Alt, whatever the platform theme calls the buttons.
class YesNoKeys : public QObject {
public:
    YesNoKeys(QAbstractButton* yes, QAbstractButton* no) : yes_(yes), no_(no) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const auto modifiers = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
            if (modifiers == Qt::NoModifier &&
                (key->key() == Qt::Key_Y || key->key() == Qt::Key_N)) {
                (key->key() == Qt::Key_Y ? yes_ : no_)->click();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QAbstractButton* yes_;
    QAbstractButton* no_;
};

}  // namespace

MessageResult ShowMessageBox(QWidget* parent, std::string_view text, std::string_view caption,
                             MessageIcon icon, MessageButtons buttons, bool systemModal) {
    QMessageBox box(parent);
    box.setIcon(BoxIcon(icon));
    box.setTextFormat(Qt::PlainText);
    box.setText(MessageText(text));
    box.setWindowTitle(FromLatin1(caption));
    box.setAccessibleName(FromLatin1(caption));
    box.setWindowModality(Qt::ApplicationModal);
    if (systemModal)
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);

    if (buttons == MessageButtons::Ok) {
        QPushButton* ok = box.addButton(QMessageBox::Ok);
        ok->setText(QStringLiteral("OK"));
        box.setDefaultButton(ok);
        box.setEscapeButton(ok);
        box.exec();
        return MessageResult::Ok;
    }

    QPushButton* yes = box.addButton(QMessageBox::Yes);
    QPushButton* no = box.addButton(QMessageBox::No);
    yes->setText(QStringLiteral("&Yes"));
    no->setText(QStringLiteral("&No"));
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    // Escape (and the close box) answer No, the one way out that is not Yes.
    YesNoKeys keys(yes, no);
    box.installEventFilter(&keys);
    for (QAbstractButton* button :
         {static_cast<QAbstractButton*>(yes), static_cast<QAbstractButton*>(no)}) {
        button->installEventFilter(&keys);
    }
    box.exec();
    return box.clickedButton() == yes ? MessageResult::Yes : MessageResult::No;
}

}  // namespace tw::qt
