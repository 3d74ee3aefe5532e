// The main window and its client on the real Qt backend: the page drawn again from the client
// while a command's next window waits, and closing only when the client agrees.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <functional>
#include <string>
#include <vector>

#include "platform/qt/QtDialogWindow.h"
#include "platform/qt/QtMainWindow.h"
#include "support/QtMainWindowRun.h"
#include "support/QtTestApp.h"

namespace tw {
namespace {
using qt::QtDialogWindow;
using qt::QtMainWindow;
using test::RecordingClient;
using test::RunWindow;
using test::SmallMenu;
using test::TestHost;
using test::WhenModal;

// A prompt whose OnInit changes what the page shows, as an entry command's prompts do.
class HeaderPrompt : public Dialog {
public:
    explicit HeaderPrompt(std::function<void()> onInit) : onInit_(std::move(onInit)) {
        template_.Name = "PROMPT";
        template_.Flags = DialogCaption;
        template_.Width = 100;
        template_.Height = 40;
        template_.Controls = {
            {ControlKind::Edit, 101, "", 5, 5, 60, 12, TabStop | Border, 0, nullptr}};
    }
    const DialogTemplate& Template() const override { return template_; }
    void OnInit(Controls&) override {
        if (onInit_)
            onInit_();
    }

private:
    std::function<void()> onInit_;
    DialogTemplate template_;
};

// Whatever was painted while the modal window of type T was up, then closes it.
template <class T>
void ReadPaintsThenClose(RecordingClient& client, std::vector<std::string>& seen) {
    WhenModal<T>([&client, &seen](T* window) {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        seen = client.paintedHeaders;
        if constexpr (std::is_same_v<T, QMessageBox>) {
            window->defaultButton()->click();  // a question cannot just be closed
        } else {
            window->close();
        }
    });
}

// The page was painted, and every time with this header.
auto DrawnOnlyWith(const std::string& header) {
    return testing::AllOf(testing::Not(testing::IsEmpty()), testing::Each(header));
}

TEST(MainWindow, ThePageIsDrawnAgainFromTheClientWhileACommandsNextWindowWaits) {
    const MenuTemplate menu = SmallMenu();
    RecordingClient client;
    RunWindow(client, menu, [&client](QtMainWindow&) {
        QApplication::processEvents();
        QtHost& host = TestHost();
        std::vector<std::string> seen;

        // The account accepted at one prompt is on the page while the next prompt waits.
        HeaderPrompt account([&client] { client.header = "A100"; });
        WhenModal<QtDialogWindow>([](QtDialogWindow* window) { window->close(); });
        host.RunModal(Owner::MainWindow(), account);
        client.paintedHeaders.clear();
        HeaderPrompt orderDate(nullptr);
        ReadPaintsThenClose<QtDialogWindow>(client, seen);
        host.RunModal(Owner::MainWindow(), orderDate);
        EXPECT_THAT(seen, DrawnOnlyWith("A100")) << "after a prompt closed";

        // And under a message box that follows a change.
        client.header = "B200";
        client.paintedHeaders.clear();
        ReadPaintsThenClose<QMessageBox>(client, seen);
        host.MessageBox(Owner::MainWindow(), "Do another Product?", "?", MessageIcon::Question,
                        MessageButtons::YesNo);
        EXPECT_THAT(seen, DrawnOnlyWith("B200")) << "under a message box";

        // A status box paints the page before the program goes on working.
        client.header = "C300";
        client.paintedHeaders.clear();
        DialogTemplate status;
        status.Name = "PRINTING";
        status.Width = 80;
        status.Height = 30;
        auto shown = host.ShowModeless(Owner::MainWindow(), status);
        EXPECT_THAT(client.paintedHeaders, DrawnOnlyWith("C300")) << "when a status box opens";
        client.header = "D400";
        client.paintedHeaders.clear();
        shown.reset();
        QApplication::processEvents();
        EXPECT_THAT(client.paintedHeaders, DrawnOnlyWith("D400")) << "when a status box closes";
    });
}

TEST(MainWindow, ClosesOnlyWhenTheClientAgreesAndThenTellsItOnce) {
    const MenuTemplate menu = SmallMenu();
    RecordingClient client;
    client.closeAnswer = false;
    const int code = RunWindow(client, menu, [&client](QtMainWindow& window) {
        window.close();
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(client.destroyed, 0);
        client.closeAnswer = true;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(client.closeAsked, 2);
    EXPECT_EQ(client.destroyed, 1);
    EXPECT_EQ(TestHost().MainWindow(), nullptr);
    TestHost().InvalidateMainWindow();  // no window: nothing to repaint, and no harm
    TestHost().CloseMainWindow();
}

}  // namespace
}  // namespace tw
