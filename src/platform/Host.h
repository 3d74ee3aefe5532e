// The host services that everything the program shows, asks, prints and reads from the
// system goes through. Passed by reference; never reached through a global.
// Texts are 8-bit Latin-1; "\r" in a message text is a line break.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "model/CalendarDate.h"
#include "platform/Bitmap.h"
#include "platform/Dialog.h"
#include "platform/Printer.h"
#include "platform/Window.h"

namespace tw {

enum class OwnerKind {
    None,         // no owner (during start-up)
    SystemModal,  // no owner, above everything: the run-time stop
    MainWindow,
    Dialog,  // the innermost open modal dialog
    Edit,    // a control of the innermost open modal dialog
};

struct Owner {
    OwnerKind Kind = OwnerKind::None;
    int ControlId = 0;  // for OwnerKind::Edit

    static Owner None() { return {OwnerKind::None, 0}; }
    static Owner SystemModal() { return {OwnerKind::SystemModal, 0}; }
    static Owner MainWindow() { return {OwnerKind::MainWindow, 0}; }
    static Owner Dialog() { return {OwnerKind::Dialog, 0}; }
    static Owner Edit(int id) { return {OwnerKind::Edit, id}; }
};

enum class MessageIcon { Stop, Question, Warning, Information };
enum class MessageButtons { Ok, YesNo };  // Yes is the default button
enum class MessageResult { Ok, Yes, No };

enum class Cursor { Wait, Arrow };

// How a PDF file of pages is written (Host::PdfFile).
enum class PdfFileKind {
    // A plain PDF on the default paper, written whole through a scratch file renamed over
    // the file, so a failure leaves the file as it was.
    Copy,
    // PDF/A-1b in colour on the paper of the last print; the file is created only where no
    // file of that name is, and synced, so an existing file is never overwritten.
    Kept,
};

class Host {
public:
    virtual ~Host() = default;

    virtual MessageResult MessageBox(Owner owner, std::string_view text, std::string_view caption,
                                     MessageIcon icon, MessageButtons buttons) = 0;

    // Modal over `owner`; returns IdOk or IdCancel (or what EndDialog was given).
    virtual int RunModal(Owner owner, Dialog& dialog) = 0;

    // Created and shown in its normal state.
    virtual std::unique_ptr<ModelessDialog> ShowModeless(Owner owner,
                                                         const DialogTemplate& dialogTemplate) = 0;

    // The print-setup dialog for the document named `documentName` ("Invoice 41"), the name
    // its jobs and files are given; nothing when the user cancels or it fails.
    virtual std::unique_ptr<Printer> PrintSetup(Owner owner, std::string_view documentName) = 0;

    virtual void SetCursor(Cursor cursor) = 0;
    virtual void Beep() = 0;

    // The clipboard's image, if it holds one.
    virtual std::optional<Bitmap> ClipboardBitmap() = 0;

    virtual CalendarDate Today() = 0;

    // Repaint the whole client area of the main window, background erased.
    virtual void InvalidateMainWindow() = 0;

    // Makes the main window, shows it and runs the message loop until it is destroyed.
    // Returns the program's exit code.
    virtual int RunMainWindow(const MainWindowSpec& description, WindowClient& client) = 0;

    // Asks the main window to close, as its close box does (CanClose first).
    virtual void CloseMainWindow() = 0;

    // Ends the program at once with `code`.
    [[noreturn]] virtual void EndProgram(int code) = 0;

    // A document named `documentName` ("Invoice 41", its Title) that goes into the PDF file
    // `path` instead of a printer: StartDocument, its pages, EndDocument, whose answer tells
    // whether the file was written whole. None when this host writes no PDF files.
    virtual std::unique_ptr<Printer> PdfFile(std::string_view path, PdfFileKind kind,
                                             std::string_view documentName) = 0;
};

}  // namespace tw
