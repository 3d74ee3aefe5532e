#include "platform/qt/QtMainWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "platform/qt/QtLatin1.h"
#include "platform/qt/QtMenuBuilder.h"
#include "platform/qt/QtSurface.h"

namespace tw::qt {

// The white client area the page is painted on, at the logical DPI of the screen.
class QtMainWindow::PageArea : public QWidget {
public:
    PageArea(QtMainWindow& window, WindowClient& client)
        : QWidget(&window), window_(window), client_(client) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAutoFillBackground(false);
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(QStringLiteral("Page"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The whole page is drawn on every paint; a clip would keep the cost but not the rule.
        painter.fillRect(rect(), Qt::white);
        QtSurface surface(painter, logicalDpiX(), logicalDpiY(), QPoint(0, window_.ScrollOffset()));
        client_.Paint(surface);
    }

    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        window_.scroller_->setPageStep(
            std::max(1, height() / std::max(1, window_.scrollerLayout_.UnitY)));
        window_.UpdateScrollRange();
        update();
    }

    void wheelEvent(QWheelEvent* event) override {
        QCoreApplication::sendEvent(window_.scroller_, event);
    }

    // The keys a reader of a long page expects, in the scroller's own steps: a line (one
    // unit), a page (the page step the resize set), or to either end of the range.
    void keyPressEvent(QKeyEvent* event) override {
        const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
        if (modifiers != Qt::NoModifier && modifiers != Qt::ControlModifier) {
            QWidget::keyPressEvent(event);
            return;
        }
        static const std::pair<int, QAbstractSlider::SliderAction> keys[] = {
            {Qt::Key_Up, QAbstractSlider::SliderSingleStepSub},
            {Qt::Key_Down, QAbstractSlider::SliderSingleStepAdd},
            {Qt::Key_PageUp, QAbstractSlider::SliderPageStepSub},
            {Qt::Key_PageDown, QAbstractSlider::SliderPageStepAdd},
            {Qt::Key_Home, QAbstractSlider::SliderToMinimum},
            {Qt::Key_End, QAbstractSlider::SliderToMaximum},
        };
        const auto found = std::find_if(std::begin(keys), std::end(keys),
                                        [event](const auto& k) { return k.first == event->key(); });
        if (found == std::end(keys)) {
            QWidget::keyPressEvent(event);
            return;
        }
        const QAbstractSlider::SliderAction action = found->second;
        window_.scroller_->triggerAction(action);
        event->accept();
    }

private:
    QtMainWindow& window_;
    WindowClient& client_;
};

QtMainWindow::QtMainWindow(const MainWindowSpec& description, WindowClient& client,
                           std::function<void()> onClosed)
    : client_(client), onClosed_(std::move(onClosed)), scrollerLayout_(description.Scroller) {
    const QString caption = FromLatin1(description.Caption);
    setWindowTitle(caption);
    setAccessibleName(caption);
    setObjectName(QStringLiteral("MainWindow"));

    if (description.Menu != nullptr) {
        BuildMenuBar(*menuBar(), *description.Menu,
                     [this](int command) { client_.OnCommand(command); });
    }

    auto* central = new QWidget(this);
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    page_ = new PageArea(*this, client);
    scroller_ = new QScrollBar(Qt::Vertical, central);
    scroller_->setObjectName(QStringLiteral("VerticalScroller"));
    scroller_->setRange(0, std::max(0, description.Scroller.RangeY));
    scroller_->setSingleStep(1);
    scroller_->setTracking(true);  // the page follows the thumb while it is dragged
    layout->addWidget(page_, 1);
    layout->addWidget(scroller_);
    setCentralWidget(central);
    connect(scroller_, &QScrollBar::valueChanged, page_, [this] { page_->update(); });

    move(description.X, description.Y);
    resize(description.Width, description.Height);
    // The page takes the keys from the start, so the scrolling keys work before any click.
    page_->setFocus();
}

QWidget* QtMainWindow::Page() const {
    return page_;
}

// The page's foot lies PageDepth units down, at the same logical DPI as the paint maps with;
// the range is the fewest whole steps that lift it into the page area.
void QtMainWindow::UpdateScrollRange() {
    int range = std::max(0, scrollerLayout_.RangeY);
    if (scrollerLayout_.PageDepth > 0) {
        const int unit = std::max(1, scrollerLayout_.UnitY);
        const int foot = static_cast<int>(std::ceil(static_cast<double>(scrollerLayout_.PageDepth) *
                                                    page_->logicalDpiY() / 100.0));
        const int beyond = foot - page_->height();
        if (beyond > 0)
            range = std::max(range, (beyond + unit - 1) / unit);
    }
    scroller_->setRange(0, range);
}

int QtMainWindow::ScrollOffset() const {
    return -scroller_->value() * scrollerLayout_.UnitY;
}

void QtMainWindow::closeEvent(QCloseEvent* event) {
    if (closed_ || !client_.CanClose()) {
        event->ignore();
        return;
    }
    closed_ = true;
    client_.OnDestroy();
    event->accept();
    if (onClosed_)
        onClosed_();
}

}  // namespace tw::qt
