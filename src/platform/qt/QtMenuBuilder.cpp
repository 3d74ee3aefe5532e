#include "platform/qt/QtMenuBuilder.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

#include "platform/qt/QtLatin1.h"

namespace tw::qt {

namespace {

constexpr int PictureMargin = 3;

QPixmap PictureOf(const QObject* object) {
    const auto* action = qobject_cast<const QAction*>(object);
    if (action == nullptr)
        return {};
    return action->property(PicturePropertyName).value<QPixmap>();
}

// Sizes and draws a picture item as its picture alone, with the selection behind it. The
// menu tells it which item it is drawing through the option's style object.
class PictureItemStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        if (type == CT_MenuItem && option != nullptr) {
            const QPixmap picture = PictureOf(option->styleObject);
            if (!picture.isNull()) {
                return picture.size() / picture.devicePixelRatio() +
                       QSize(2 * PictureMargin, 2 * PictureMargin);
            }
        }
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (element == CE_MenuItem && option != nullptr) {
            const QPixmap picture = PictureOf(option->styleObject);
            if (!picture.isNull()) {
                const auto* item = static_cast<const QStyleOptionMenuItem*>(option);
                QStyleOptionMenuItem plain(*item);
                plain.text.clear();
                plain.icon = QIcon();
                QProxyStyle::drawControl(element, &plain, painter, widget);
                const QRect area = option->rect.adjusted(PictureMargin, PictureMargin,
                                                         -PictureMargin, -PictureMargin);
                painter->drawPixmap(area.topLeft(), picture);
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

// A menu whose picture items are drawn by PictureItemStyle: it tells the style which item it
// is drawing, and gives a picture item no text to draw.
class PictureMenu : public QMenu {
public:
    PictureMenu(const QString& title, QWidget* parent) : QMenu(title, parent) {
        auto* style = new PictureItemStyle();
        style->setParent(this);
        setStyle(style);
    }

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override {
        QMenu::initStyleOption(option, action);
        if (!PictureOf(action).isNull()) {
            option->text.clear();
            option->styleObject = const_cast<QAction*>(action);
        }
    }
};

}  // namespace

void BuildMenuBar(QMenuBar& bar, const MenuTemplate& menu, std::function<void(int)> onCommand) {
    bar.setNativeMenuBar(false);
    for (const MenuPopup& popup : menu.Popups) {
        auto* qmenu = new PictureMenu(FromLatin1(popup.Text), &bar);
        bar.addMenu(qmenu);
        for (const MenuItem& item : popup.Items) {
            if (item.Separator) {
                qmenu->addSeparator();
                continue;
            }
            // The text after "\t" is drawn in the shortcut column; no shortcut is set, so the
            // key it names stays unbound.
            auto* action = new QAction(FromLatin1(item.Text), qmenu);
            action->setShortcutContext(Qt::WidgetShortcut);
            if (item.Picture != nullptr)
                action->setProperty(PicturePropertyName, QPixmap(item.Picture));
            const int command = item.Command;
            QObject::connect(action, &QAction::triggered, qmenu,
                             [onCommand, command] { onCommand(command); });
            qmenu->addAction(action);
        }
    }
}

}  // namespace tw::qt
