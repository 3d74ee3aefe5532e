// The start-up benchmark's program: TALLYWICK's window as main.cpp starts it (the QtHost and
// RunInvoiceApp in the working folder), linked as the tallywick executable is, and nothing
// more. Run as `startup_program_window FD`; reports the first paint of its window to FD.
#include <QApplication>

#include "FirstPaintReport.h"
#include "app/InvoiceApp.h"
#include "platform/qt/QtHost.h"

int main(int argc, char** argv) {
    const int reportTo = tw::bench::ReportDescriptor(argc, argv);
    if (reportTo < 0)
        return 2;
    int toolkitArgc = 1;
    tw::QtHost host(toolkitArgc, argv);
    tw::bench::FirstPaintReport firstPaint(reportTo);
    qApp->installEventFilter(&firstPaint);
    return tw::RunInvoiceApp(host);
}
