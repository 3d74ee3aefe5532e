// The program's main window: caption, placement, the menu bar of its template, a white page
// area with a vertical scroller, and the close question. What is painted and what a command
// does belong to the WindowClient.
#pragma once

#include <QMainWindow>
#include <functional>

#include "platform/Window.h"

class QScrollBar;

namespace tw::qt {

class QtMainWindow : public QMainWindow {
    Q_OBJECT

public:
    // `onClosed` runs once the client has agreed to close and has been told of the end.
    QtMainWindow(const MainWindowSpec& description, WindowClient& client,
                 std::function<void()> onClosed);

    // The client area: the page, without the menu bar and the scroll bar.
    QWidget* Page() const;
    QScrollBar* Scroller() const { return scroller_; }
    // The drawing origin's shift for the current scroll position, in pixels (up is negative).
    int ScrollOffset() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    class PageArea;

    // The range for the page area's current height (see ScrollerSpec).
    void UpdateScrollRange();

    WindowClient& client_;
    std::function<void()> onClosed_;
    ScrollerSpec scrollerLayout_;
    PageArea* page_ = nullptr;
    QScrollBar* scroller_ = nullptr;
    bool closed_ = false;
};

}  // namespace tw::qt
