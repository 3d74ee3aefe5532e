// Start-up to the window shown: the program (the QtHost and RunInvoiceApp that main.cpp wires,
// started in a copy of the demo shop) beside a bare Qt window program (a QApplication and one
// 640 x 480 QWidget), and once more beside the same bare window showing one label, which is
// the bare window plus Qt's font start (fontconfig reading its configuration, the first faces
// loaded), a cost any window with text pays. Each start is a fresh process of this very
// executable, so all load the same libraries; each is timed from its spawn until the first
// paint of its window is done, which the process reports through a pipe before it ends itself.
// Needs a Qt platform; with none set it uses the offscreen one.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QLabel>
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
constexpr const char* AsBareWindow = "bare-window";
constexpr const char* AsTextWindow = "text-window";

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
    QWidget window;
    window.setWindowTitle("bare window");
    window.resize(640, 480);
    if (role == AsTextWindow) {
        auto* label = new QLabel("TALLYWICK", &window);
        label->move(10, 10);
    }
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

void StartUpToWindowShown(benchmark::State& state, const char* baseline, const char* name) {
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
    bool allShown = true;
    RunPair(state, {"start-up to the window shown", "TALLYWICK", name,
                    [&] { allShown = StartOnce(AsProgram) && allShown; },
                    [&] { allShown = StartOnce(baseline) && allShown; }});
    if (!allShown)
        state.SkipWithError("a start did not report its window shown");
}

BENCHMARK_CAPTURE(StartUpToWindowShown, BesideABareWindow, AsBareWindow, "bare Qt window")
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StartUpToWindowShown, BesideAWindowWithText, AsTextWindow,
                  "bare Qt window with one label")
    ->UseManualTime()
    ->Iterations(20)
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
