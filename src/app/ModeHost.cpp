/*
 * Stands in for the windowed host when the program runs with nobody at a screen. Messages become
 * single lines on the error stream, dialogs and print set-up come back as cancelled or null, and
 * only PDF files are passed on to a second host, if one was given. Paths listed with RemoveAtStop
 * are deleted when EndProgram stops the process.
 */
#include "app/ModeHost.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <ostream>

#include "app/CommandLine.h"

namespace tw {

std::string OneLine(std::string_view text) {
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A run of CR and LF counts as one break: "a\r\n\nb" becomes "a; b", while a run at the
        // start or the end leaves nothing.
        if (text[i] == '\r' || text[i] == '\n') {
            while (i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n')) ++i;
            if (!line.empty() && i + 1 < text.size())
                line += "; ";
        } else {
            line += text[i];
        }
    }
    return line;
}

ModeHost::ModeHost(std::ostream& err, Host* pdfFiles) : err_(err), pdfFiles_(pdfFiles) {}

void ModeHost::RemoveAtStop(const std::string& path) {
    removeAtStop_.push_back(path);
}

void ModeHost::ForgetAtStop(const std::string& path) {
    std::erase(removeAtStop_, path);
}

MessageResult ModeHost::MessageBox(Owner, std::string_view text, std::string_view, MessageIcon,
                                   MessageButtons buttons) {
    // EndProgram keeps this mutex, so a message from another thread waits here once the stop has
    // begun.
    const std::lock_guard<std::mutex> one(stopping_);
    err_ << "tallywick: " << OneLine(text) << "\n";
    err_.flush();
    // Nobody is there to say Yes: a question is answered as its safe way out.
    return buttons == MessageButtons::YesNo ? MessageResult::No : MessageResult::Ok;
}

int ModeHost::RunModal(Owner, Dialog&) {
    return IdCancel;
}

std::unique_ptr<ModelessDialog> ModeHost::ShowModeless(Owner, const DialogTemplate&) {
    return nullptr;
}

std::unique_ptr<Printer> ModeHost::PrintSetup(Owner, std::string_view) {
    return nullptr;
}

CalendarDate ModeHost::Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0.
    return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

int ModeHost::RunMainWindow(const MainWindowSpec&, WindowClient&) {
    return ExitFailed;
}

void ModeHost::EndProgram(int) {
    // Whatever the stop's own number, a mode that could not read or write a file ends with 2.
    stopping_.lock();  // never given back: the program ends here
    for (const std::string& path : removeAtStop_) ::unlink(path.c_str());
    err_.flush();
    std::fflush(nullptr);
    // _Exit runs no destructors, so the unlinking and flushing above must come first.
    std::_Exit(ExitFailed);
}

std::unique_ptr<Printer> ModeHost::PdfFile(std::string_view path, PdfFileKind kind,
                                           std::string_view documentName) {
    if (pdfFiles_ == nullptr)
        return nullptr;
    return pdfFiles_->PdfFile(path, kind, documentName);
}

}  // namespace tw
