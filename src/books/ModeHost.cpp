#include "books/ModeHost.h"

#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <ostream>
#include <utility>

#include "books/CommandLine.h"
#include "platform/Printer.h"

namespace tw {

namespace {

// The names a signal removes, in memory its handler may read: a slot's name is written before
// the slot is armed and never again, and a slot once disarmed is not taken again, so the
// handler never reads a name while it is being written. A mode registers one name or two; a
// name beyond these slots is still removed at a stop, only not at a signal.
constexpr std::size_t SignalSlotCount = 16;
struct SignalSlot {
    std::atomic<bool> Armed{false};
    char Path[PATH_MAX] = {};
};
static_assert(std::atomic<bool>::is_always_lock_free &&
              std::atomic<std::size_t>::is_always_lock_free);
SignalSlot signalSlots[SignalSlotCount];
std::atomic<std::size_t> signalSlotsTaken{0};
std::atomic<bool> stopSignalsTaken{false};
std::atomic<bool> signalled{false};

constexpr int StopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Only async-signal-safe calls: the signal may come on any thread, at any point.
void RemoveAndEndAsSignalled(int signal) {
    const int savedError = errno;
    // A second signal, on another thread, leaves the ending to the first one's handler.
    if (!signalled.exchange(true)) {
        const std::size_t taken = std::min(signalSlotsTaken.load(), SignalSlotCount);
        for (std::size_t i = 0; i < taken; ++i) {
            if (signalSlots[i].Armed.load())
                ::unlink(signalSlots[i].Path);
        }
        struct sigaction standard {};
        standard.sa_handler = SIG_DFL;
        ::sigaction(signal, &standard, nullptr);
        // Pending until this handler returns, then its own action ends the program, so the
        // exit status is the signal's.
        ::raise(signal);
    }
    errno = savedError;
}

void TakeStopSignals() {
    if (stopSignalsTaken.exchange(true))
        return;
    for (const int signal : StopSignals) {
        struct sigaction now {};
        // An ignored signal stays ignored (a mode run under nohup keeps running).
        if (::sigaction(signal, nullptr, &now) != 0 || now.sa_handler != SIG_DFL)
            continue;
        struct sigaction taken {};
        taken.sa_handler = RemoveAndEndAsSignalled;
        ::sigfillset(&taken.sa_mask);
        ::sigaction(signal, &taken, nullptr);
    }
}

// A PDF file of a mode, whose scratch file a stop or a signal removes as an export's is: it is
// named for removal as soon as it is made, and no longer once the document has ended.
class StopSafePdf : public Printer {
public:
    StopSafePdf(ModeHost& host, std::unique_ptr<Printer> pdf) : host_(host), pdf_(std::move(pdf)) {}
    ~StopSafePdf() override { Forget(); }  // the printer removes an unfinished scratch file
    StopSafePdf(const StopSafePdf&) = delete;
    StopSafePdf& operator=(const StopSafePdf&) = delete;

    int Copies() const override { return pdf_->Copies(); }
    int PrintableHeight() const override { return pdf_->PrintableHeight(); }
    std::optional<Failure> StartDocument() override {
        const StopSignalsHeld held;
        std::optional<Failure> failed = pdf_->StartDocument();
        Forget();
        scratch_ = pdf_->ScratchFile();
        if (!scratch_.empty())
            host_.RemoveAtStop(scratch_);
        return failed;
    }
    void StartPage() override { pdf_->StartPage(); }
    Surface& PageSurface() override { return pdf_->PageSurface(); }
    void EndPage() override { pdf_->EndPage(); }
    std::optional<Failure> EndDocument() override {
        const StopSignalsHeld held;
        std::optional<Failure> failed = pdf_->EndDocument();
        Forget();
        return failed;
    }
    bool Paused() const override { return pdf_->Paused(); }

private:
    void Forget() {
        if (!scratch_.empty())
            host_.ForgetAtStop(scratch_);
        scratch_.clear();
    }

    ModeHost& host_;
    std::unique_ptr<Printer> pdf_;
    std::string scratch_;
};

}  // namespace

StopSignalsHeld::StopSignalsHeld() {
    sigset_t stops;
    ::sigemptyset(&stops);
    for (const int signal : StopSignals) ::sigaddset(&stops, signal);
    ::pthread_sigmask(SIG_BLOCK, &stops, &before_);
}

StopSignalsHeld::~StopSignalsHeld() {
    // A signal that came meanwhile is taken now, with the file already named for removal.
    ::pthread_sigmask(SIG_SETMASK, &before_, nullptr);
}

std::string OneLine(std::string_view text) {
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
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

ModeHost::~ModeHost() {
    for (const AtStop& entry : removeAtStop_) {
        if (entry.SignalSlot >= 0)
            signalSlots[entry.SignalSlot].Armed.store(false);
    }
}

void ModeHost::RemoveAtStop(const std::string& path) {
    int slot = -1;
    if (path.size() < PATH_MAX) {
        const std::size_t index = signalSlotsTaken.fetch_add(1);
        if (index < SignalSlotCount) {
            path.copy(signalSlots[index].Path, path.size());
            signalSlots[index].Path[path.size()] = '\0';
            signalSlots[index].Armed.store(true);
            slot = static_cast<int>(index);
        }
    }
    removeAtStop_.push_back({path, slot});
    TakeStopSignals();
}

void ModeHost::ForgetAtStop(const std::string& path) {
    std::erase_if(removeAtStop_, [&](const AtStop& entry) {
        if (entry.Path != path)
            return false;
        if (entry.SignalSlot >= 0)
            signalSlots[entry.SignalSlot].Armed.store(false);
        return true;
    });
}

MessageResult ModeHost::MessageBox(Owner, std::string_view text, std::string_view, MessageIcon,
                                   MessageButtons buttons) {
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
    return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

int ModeHost::RunMainWindow(const MainWindowSpec&, WindowClient&) {
    return ExitFailed;
}

void ModeHost::EndProgram(int) {
    // Whatever the stop's own number, a mode that could not read or write a file ends with 2.
    for (const AtStop& entry : removeAtStop_) ::unlink(entry.Path.c_str());
    err_.flush();
    std::fflush(nullptr);
    std::_Exit(ExitFailed);
}

std::unique_ptr<Printer> ModeHost::PdfFile(std::string_view path, PdfFileKind kind,
                                           std::string_view documentName) {
    if (pdfFiles_ == nullptr)
        return nullptr;
    std::unique_ptr<Printer> pdf = pdfFiles_->PdfFile(path, kind, documentName);
    if (!pdf)
        return nullptr;
    return std::make_unique<StopSafePdf>(*this, std::move(pdf));
}

}  // namespace tw
