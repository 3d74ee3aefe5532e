// The one QtHost (and with it the QApplication) of a Qt test program, and a way to act in a
// modal window from inside its loop. Offscreen unless the environment says otherwise.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "platform/qt/QtHost.h"

namespace tw::test {

inline QtHost& TestHost() {
    static int argc = 1;
    static char name[] = "qt_platform_test";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: a QApplication torn down among the static destructors crashes.
    static QtHost* host = new QtHost(argc, argv);
    return *host;
}

// Once a visible modal window of type T is the active one, runs `action` on it. A window that
// never comes fails the test, and whatever modal window is up is then closed so nothing hangs.
template <class T>
void WhenModal(std::function<void(T*)> action, QWidget* notThis = nullptr) {
    TestHost();  // timers need the application
    auto* timer = new QTimer();
    auto* clock = new QElapsedTimer();
    clock->start();
    QPointer<QWidget> skip(notThis);
    QObject::connect(timer, &QTimer::timeout, [timer, clock, action, skip] {
        QWidget* modal = QApplication::activeModalWidget();
        T* window = qobject_cast<T*>(modal);
        if (window != nullptr && window->isVisible() && window->isActiveWindow() &&
            modal != skip.data()) {
            timer->stop();
            timer->deleteLater();
            delete clock;
            action(window);
            return;
        }
        if (clock->elapsed() > 10000) {
            timer->stop();
            timer->deleteLater();
            delete clock;
            ADD_FAILURE() << "the expected modal window never came";
            if (modal != nullptr)
                modal->close();
        }
    });
    timer->start(5);
}

}  // namespace tw::test
