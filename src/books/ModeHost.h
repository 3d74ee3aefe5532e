// The host of the command-line modes: no window and no dialog. What the program would show in
// a message box goes to standard error as one line, and a stop ends the program with exit code
// 2 after removing the scratch files the mode registered, so a failed mode leaves no half
// file; so does an interrupt, a TERM or a HUP, which then ends the program as the signal does.
// PDF files are drawn by the host given for them (the toolkit's, for the reprint); their scratch
// files are removed at a stop or a signal as the registered ones are.
// Not responsible for the modes' own messages: they write to standard error themselves.
#pragma once

#include <signal.h>

#include <iosfwd>
#include <string>
#include <vector>

#include "platform/Host.h"

namespace tw {

class ModeHost : public Host {
public:
    // `pdfFiles` draws PdfFile documents; without it no PDF file can be written.
    explicit ModeHost(std::ostream& err, Host* pdfFiles = nullptr);
    ~ModeHost() override;  // a signal no longer removes the names still registered
    ModeHost(const ModeHost&) = delete;
    ModeHost& operator=(const ModeHost&) = delete;

    // A file removed should the program stop, or be stopped by SIGINT, SIGTERM or SIGHUP,
    // before ForgetAtStop names it again. The first call takes those signals (where they are
    // not ignored); a signal then removes the files and ends the program with that signal.
    void RemoveAtStop(const std::string& path);
    void ForgetAtStop(const std::string& path);

    MessageResult MessageBox(Owner owner, std::string_view text, std::string_view caption,
                             MessageIcon icon, MessageButtons buttons) override;
    int RunModal(Owner owner, Dialog& dialog) override;
    std::unique_ptr<ModelessDialog> ShowModeless(Owner owner,
                                                 const DialogTemplate& dialogTemplate) override;
    std::unique_ptr<Printer> PrintSetup(Owner owner, std::string_view documentName) override;
    void SetCursor(Cursor) override {}
    void Beep() override {}
    std::optional<Bitmap> ClipboardBitmap() override { return std::nullopt; }
    CalendarDate Today() override;
    void InvalidateMainWindow() override {}
    int RunMainWindow(const MainWindowSpec& description, WindowClient& client) override;
    void CloseMainWindow() override {}
    [[noreturn]] void EndProgram(int code) override;
    std::unique_ptr<Printer> PdfFile(std::string_view path, PdfFileKind kind,
                                     std::string_view documentName) override;

private:
    std::ostream& err_;
    Host* pdfFiles_;
    struct AtStop {
        std::string Path;
        int SignalSlot;  // its place among the names a signal removes; -1 for none
    };
    std::vector<AtStop> removeAtStop_;
};

// While it lives, SIGINT, SIGTERM and SIGHUP wait on this thread, so that none comes between
// the making of a file and its RemoveAtStop, which would leave the file behind.
class StopSignalsHeld {
public:
    StopSignalsHeld();
    ~StopSignalsHeld();
    StopSignalsHeld(const StopSignalsHeld&) = delete;
    StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;

private:
    sigset_t before_;
};

// A message text as one line: its "\r" line breaks become "; ".
std::string OneLine(std::string_view text);

}  // namespace tw
