#include "platform/qt/QtMessageBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMessageBox>
#include <QObject>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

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
        case MessageIcon::Information:
            return QMessageBox::Information;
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

// A message box never narrower than its caption: Qt sizes a box by its text alone (plus a
// little), so a short question under a longer caption had its title cut short by the window
// manager. Qt sizes the box again on several events, so the rule is applied after each.
class CaptionWideBox : public QMessageBox {
public:
    explicit CaptionWideBox(QWidget* parent) : QMessageBox(parent) {}

    void SetCaption(const QString& caption) {
        // Qt titles a window without a title with the program's name; one blank keeps the
        // title bar empty, as the caption asks.
        setWindowTitle(caption.isEmpty() ? QStringLiteral(" ") : caption);
        minimumWidth_ = CaptionRoom(caption);
    }

    // A question must be answered: neither Escape nor a close request from the window
    // manager may slip through as one of its answers.
    void SetAnswerRequired() { answerRequired_ = true; }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (answerRequired_ && event->matches(QKeySequence::Cancel)) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }

    void closeEvent(QCloseEvent* event) override {
        if (answerRequired_ && clickedButton() == nullptr) {
            event->ignore();
            return;
        }
        QMessageBox::closeEvent(event);
    }

    bool event(QEvent* event) override {
        const bool handled = QMessageBox::event(event);
        if (isVisible() && width() < minimumWidth_) {
            QLayout* boxLayout = layout();
            const int height = boxLayout != nullptr && boxLayout->hasHeightForWidth()
                                   ? boxLayout->totalHeightForWidth(minimumWidth_)
                                   : this->height();
            setFixedSize(minimumWidth_, std::max(height, this->height()));
        }
        return handled;
    }

private:
    // Title bars draw their text in a bold face of about the application's size, with the
    // window icon and up to three frame buttons beside it; each of those takes about a line's
    // height and a little padding.
    static int CaptionRoom(const QString& caption) {
        QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
        titleFont.setBold(true);
        const QFontMetrics metrics(titleFont);
        constexpr int frameButtons = 4;
        constexpr int padding = 24;
        const int room =
            metrics.horizontalAdvance(caption) + frameButtons * (metrics.height() + 6) + padding;
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen != nullptr ? std::min(room, screen->availableGeometry().width()) : room;
    }

    int minimumWidth_ = 0;
    bool answerRequired_ = false;
};

}  // namespace

MessageResult ShowMessageBox(QWidget* parent, std::string_view text, std::string_view caption,
                             MessageIcon icon, MessageButtons buttons, bool systemModal) {
    CaptionWideBox box(parent);
    box.setIcon(BoxIcon(icon));
    box.setTextFormat(Qt::PlainText);
    box.setText(MessageText(text));
    box.SetCaption(FromLatin1(caption));
    box.setAccessibleName(FromLatin1(caption));
    box.setWindowModality(Qt::ApplicationModal);  // resets the window flags: set them after
    // A title, with a close box where closing is an answer (OK); a message box is neither
    // minimised nor maximised.
    Qt::WindowFlags frame =
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    if (buttons == MessageButtons::Ok)
        frame |= Qt::WindowCloseButtonHint;
    if (systemModal)
        frame |= Qt::WindowStaysOnTopHint;
    box.setWindowFlags(frame);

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
    box.SetAnswerRequired();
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
