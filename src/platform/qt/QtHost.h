// The host services on Qt 6: it owns the QApplication, shows the program's message boxes and
// template dialogs, runs the main window and its loop, and opens the print dialog. What the
// program does with them is none of its business. This header stays free of Qt headers so
// main.cpp can hold a QtHost like any other object.
#pragma once

#include <memory>
#include <vector>

#include "platform/Host.h"

class QApplication;
class QPageLayout;
class QWidget;

namespace tw {

namespace qt {
class QtDialogWindow;
class QtMainWindow;
class QtPrintSetup;
}  // namespace qt

class QtHost : public Host {
public:
    // Makes the QApplication from the program's arguments (keep `argc` alive as long as the
    // host), unless one exists already.
    QtHost(int& argc, char** argv);
    ~QtHost() override;
    QtHost(const QtHost&) = delete;
    QtHost& operator=(const QtHost&) = delete;

    MessageResult MessageBox(Owner owner, std::string_view text, std::string_view caption,
                             MessageIcon icon, MessageButtons buttons) override;
    int RunModal(Owner owner, Dialog& dialog) override;
    std::unique_ptr<ModelessDialog> ShowModeless(Owner owner,
                                                 const DialogTemplate& dialogTemplate) override;
    std::unique_ptr<Printer> PrintSetup(Owner owner, std::string_view documentName) override;
    void SetCursor(Cursor cursor) override;
    void Beep() override;
    std::optional<Bitmap> ClipboardBitmap() override;
    CalendarDate Today() override;
    void InvalidateMainWindow() override;
    int RunMainWindow(const MainWindowSpec& description, WindowClient& client) override;
    [[noreturn]] void EndProgram(int code) override;
    std::unique_ptr<Printer> PdfFile(std::string_view path, PdfFileKind kind,
                                     std::string_view documentName) override;

    // As the close box does: the client is asked CanClose. Nothing while there is no window.
    void CloseMainWindow() override;

    // For tests: the main window while RunMainWindow runs (else null), and the innermost
    // open modal dialog (else null).
    qt::QtMainWindow* MainWindow() const { return mainWindow_; }
    qt::QtDialogWindow* InnermostDialog() const;

private:
    // The window an owner names, and the area a dialog's position is counted from.
    QWidget* OwnerWidget(Owner owner) const;
    QWidget* OwnerClient(Owner owner) const;

    std::unique_ptr<QApplication> application_;
    qt::QtMainWindow* mainWindow_ = nullptr;
    std::vector<qt::QtDialogWindow*> modalDialogs_;
    std::unique_ptr<qt::QtPrintSetup> printSetup_;  // keeps the print dialog's last choices
    int waitCursors_ = 0;
    // The paper of the last print, for the kept copy that follows it (null before any print).
    std::unique_ptr<QPageLayout> lastPrintLayout_;
};

}  // namespace tw
