// The main window of a Qt test, run from its own loop: a small menu with picture items, a
// client that records its paints, commands and closing, and a run that acts inside the loop.
#pragma once

#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "platform/qt/QtMainWindow.h"
#include "support/QtTestApp.h"

namespace tw::test {

inline const char* const SquarePicture[] = {
    "30 20 2 1",
    "  c #00FFFF",
    "# c #FF0000",
    "##############################",
    "#                            #",
    "#                            #",
    "#                            #",
    "#                            #",
    "#                            #",
    "#                            #",
    "#                            #",
    "#                            #",
    "#                            #",
    "#                            #",
    "#                            #",
    "#                            #",
    "#                            #",
    "#                            #",
    "#                            #",
    "#                            #",
    "#                            #",
    "#                            #",
    "##############################",
};

inline MenuTemplate SmallMenu() {
    MenuTemplate menu;
    menu.Id = 1100;
    menu.Popups = {
        {"&Invoice",
         {{false, "&Start Auto Invoice", 1200, nullptr},
          {true, "", 0, nullptr},
          {false, "E&xit   Alt-F4", 24340, SquarePicture}}},
        {"&Print", {{false, "         ", 1, nullptr}, {false, "Print", 1300, SquarePicture}}},
        {"&Header", {{false, "&Paste\tCtrl+Ins", 1400, nullptr}}},
    };
    return menu;
}

class RecordingClient : public WindowClient {
public:
    void Paint(Surface& surface) override {
        ++paints;
        paintedHeaders.push_back(header);
        surface.SetPageMapping();
        surface.FillLightGrey({0, -100, 100, -110});  // rows 96 to 105 at the top of the range
    }
    void OnCommand(int command) override { commands.push_back(command); }
    bool CanClose() override {
        ++closeAsked;
        return closeAnswer;
    }
    void OnDestroy() override { ++destroyed; }

    int paints = 0;
    std::string header;  // what the page shows, as a command's prompts change it
    std::vector<std::string> paintedHeaders;
    std::vector<int> commands;
    int closeAsked = 0;
    bool closeAnswer = true;
    int destroyed = 0;
};

inline MainWindowSpec Description(const MenuTemplate& menu) {
    MainWindowSpec description;
    description.Caption = "TALLYWICK";
    description.X = 0;
    description.Y = 0;
    description.Menu = &menu;
    return description;
}

// Runs the window and `inside` from its loop; the window is closed afterwards.
inline int RunWindow(RecordingClient& client, const MenuTemplate& menu,
                     std::function<void(qt::QtMainWindow&)> inside) {
    QtHost& host = TestHost();
    QTimer::singleShot(0, [&host, inside] {
        qt::QtMainWindow* window = host.MainWindow();
        if (window == nullptr) {
            ADD_FAILURE() << "no main window while the loop runs";
            return;
        }
        inside(*window);
        host.CloseMainWindow();
    });
    return host.RunMainWindow(Description(menu), client);
}

}  // namespace tw::test
