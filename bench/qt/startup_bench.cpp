// Start-up to the window shown: the program (the QtHost and RunInvoiceApp that main.cpp wires,
// started in a copy of the demo shop whose customer file holds 10 or 1,000,000 customers)
// beside a bare Qt window program (a QApplication and one 640 x 480 QWidget whose paint draws
// one line of text, so it pays Qt's font start as any window with text does). Each start is a
// fresh process of this very executable, so both load the same libraries; each is timed from
// its spawn until the first paint of its window is done, which the process reports through a
// pipe before it ends itself. Needs a Qt platform; with none set it uses the offscreen one.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "../PairedRuns.h"
#include "app/InvoiceApp.h"
#include "platform/qt/QtHost.h"

extern char** environ;

namespace {

using namespace tw::bench;

constexpr const char* AsProgram = "program";
constexpr const char* AsTextWindow = "text-window";

// The bare window's paint: one line of text on white.
class OneLineWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.drawText(QPoint(10, 20), QStringLiteral("TALLYWICK"));
    }
};

// Reports the end of the first paint of any window, once that paint has been done whole.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(int reportTo) : reportTo_(reportTo) {}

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

int RunAs(const std::string& role, int reportTo) {
    static int argc = 1;
    static char name[] = "tallywick";
    static char* argv[] = {name, nullptr};
    if (role == AsProgram) {
        tw::QtHost host(argc, argv);
        FirstPaint firstPaint(reportTo);
        qApp->installEventFilter(&firstPaint);
        return tw::RunInvoiceApp(host);
    }
    QApplication application(argc, argv);
    FirstPaint firstPaint(reportTo);
    application.installEventFilter(&firstPaint);
    OneLineWindow window;
    window.setWindowTitle("bare window");
    window.resize(640, 480);
    window.show();
    return application.exec();
}

// Spawns this executable in `role` and waits for its report; false when it gave none.
bool StartOnce(const char* role) {
    int ends[2];
    if (::pipe(ends) != 0)
        return false;
    std::string reportTo = std::to_string(ends[1]);
    char self[] = "/proc/self/exe";
    char as[] = "--as";
    std::string roleText = role;
    char* argv[] = {self, as, roleText.data(), reportTo.data(), nullptr};
    pid_t child = 0;
    const bool spawned = ::posix_spawn(&child, self, nullptr, nullptr, argv, environ) == 0;
    ::close(ends[1]);
    char shown = 0;
    const bool reported = spawned && ::read(ends[0], &shown, 1) == 1;
    ::close(ends[0]);
    int status = 0;
    if (spawned)
        ::waitpid(child, &status, 0);
    return reported && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void StartUpToWindowShown(benchmark::State& state) {
    const int customers = static_cast<int>(state.range(0));
    // The program starts in a complete shop, so no start-up question stops it.
    ScratchShop shop;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(DemoShop(), error)) {
        std::filesystem::copy_file(entry.path(), shop.Dir() / entry.path().filename(), error);
    }
    if (!shop.Ready() || error) {
        state.SkipWithError("could not copy the demo shop");
        return;
    }
    std::string records;
    for (int c = 0; c < customers; ++c) {
        records += "A" + std::to_string(100000 + c) + "\r\nCompany number " + std::to_string(c) +
                   "\r\n" + std::to_string(1000 + c) + "\r\n" + std::to_string(c) +
                   " Main Street\r\nSpringfield IL 62701\r\n";
    }
    if (!ScratchShop::Write("win_f1.pas", records)) {
        state.SkipWithError("could not write the customer file");
        return;
    }
    bool allShown = true;
    const std::string figure =
        "start-up to the window shown, " + std::to_string(customers) + " customers";
    RunPair(state, {figure.c_str(), "TALLYWICK", "bare Qt window drawing one line of text",
                    [&] { allShown = StartOnce(AsProgram) && allShown; },
                    [&] { allShown = StartOnce(AsTextWindow) && allShown; }});
    if (!allShown)
        state.SkipWithError("a start did not report its window shown");
}

BENCHMARK(StartUpToWindowShown)
    ->ArgName("customers")
    ->Arg(10)
    ->Arg(1000000)
    ->UseManualTime()
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--as") == 0)
        return RunAs(argv[2], std::atoi(argv[3]));
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
