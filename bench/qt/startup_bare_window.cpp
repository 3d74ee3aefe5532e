// The start-up benchmark's baseline: a bare Qt window program, linked to Qt Widgets alone. One
// 640 x 480 QWidget whose paint draws one line of text on white, so it pays Qt's font start as
// any window with text does. Run as `startup_bare_window FD`; reports its first paint to FD.
#include <QApplication>
#include <QPainter>
#include <QWidget>

#include "FirstPaintReport.h"

namespace {

class OneLineWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.drawText(QPoint(10, 20), QStringLiteral("TALLYWICK"));
    }
};

}  // namespace

int main(int argc, char** argv) {
    const int reportTo = tw::bench::ReportDescriptor(argc, argv);
    if (reportTo < 0)
        return 2;
    int toolkitArgc = 1;
    QApplication application(toolkitArgc, argv);
    tw::bench::FirstPaintReport firstPaint(reportTo);
    application.installEventFilter(&firstPaint);
    OneLineWindow window;
    window.setWindowTitle("bare window");
    window.resize(640, 480);
    window.show();
    return application.exec();
}
