// What both start-up programs of the start-up benchmark share: once the first paint of any of
// the process's widgets is done whole, one byte to the descriptor the benchmark named, then the
// process ends itself. Not responsible for what the window draws.
#pragma once

#include <unistd.h>

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <cstdlib>

namespace tw::bench {

class FirstPaintReport : public QObject {
public:
    explicit FirstPaintReport(int reportTo) : reportTo_(reportTo) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!seen_ && event->type() == QEvent::Paint && watched->isWidgetType()) {
            seen_ = true;
            // A zero timer runs after the paint that is going on now, every widget included.
            QTimer::singleShot(0, [reportTo = reportTo_] {
                const char shown = 1;
                const bool told = ::write(reportTo, &shown, 1) == 1;
                std::_Exit(told ? 0 : 1);
            });
        }
        return false;
    }

private:
    int reportTo_;
    bool seen_ = false;
};

// The descriptor named by the one argument, or -1 when there is none.
inline int ReportDescriptor(int argc, char** argv) {
    return argc == 2 ? std::atoi(argv[1]) : -1;
}

}  // namespace tw::bench
