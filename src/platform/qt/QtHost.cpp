#include "platform/qt/QtHost.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QHashFunctions>
#include <QImage>
#include <QMimeData>
#include <QPageLayout>
#include <QPointer>
#include <QPrinter>
#include <QWindow>
#include <cstdio>
#include <cstdlib>

#include "platform/qt/QtBitmap.h"
#include "platform/qt/QtDialogWindow.h"
#include "platform/qt/QtLatin1.h"
#include "platform/qt/QtMainWindow.h"
#include "platform/qt/QtMessageBox.h"
#include "platform/qt/QtPdfFilePrinter.h"
#include "platform/qt/QtPrintSetup.h"
#include "platform/qt/QtPrinter.h"

namespace tw {

using qt::QtDialogWindow;
using qt::QtMainWindow;

namespace {

// How long a status box waits at most to be shown before it is drawn.
constexpr int ExposeWaitMs = 500;

// A status box shown without a dialog object; it goes when the program lets go of it, and
// the page it covered is drawn again.
class QtModelessDialog : public ModelessDialog {
public:
    QtModelessDialog(QtDialogWindow* window, QWidget* page) : window_(window), page_(page) {}
    ~QtModelessDialog() override {
        delete window_.data();
        if (page_)
            page_->update();
    }

private:
    // Both are QPointers because a parent window may delete its children first; the pointer is
    // then null and the destructor has nothing left to do for it.
    QPointer<QtDialogWindow> window_;
    QPointer<QWidget> page_;
};

// Redraws the page from the invoice as it is now whenever a window opens or closes over it,
// as the window system does for an area it uncovers: the backing store would otherwise show
// the page as it was before the command began until the command ends.
class PageRefresh {
public:
    explicit PageRefresh(QtHost& host) : host_(host) { host_.InvalidateMainWindow(); }
    ~PageRefresh() { host_.InvalidateMainWindow(); }
    PageRefresh(const PageRefresh&) = delete;
    PageRefresh& operator=(const PageRefresh&) = delete;

private:
    QtHost& host_;
};

}  // namespace

QtHost::QtHost(int& argc, char** argv) : printSetup_(std::make_unique<qt::QtPrintSetup>()) {
    // Qt orders a PDF's embedded fonts by a hash; seeded alike in every run, the same document
    // gives the same bytes.
    QHashSeed::setDeterministicGlobalSeed();
    if (QCoreApplication::instance() == nullptr)
        application_ = std::make_unique<QApplication>(argc, argv);
    // The program ends when its main window closes, not when some last window does.
    QGuiApplication::setQuitOnLastWindowClosed(false);
}

// Defined here, where the types the header only declares are complete, as unique_ptr needs to
// delete them. Members go in reverse order, so the QApplication outlives the print setup.
QtHost::~QtHost() = default;

QtDialogWindow* QtHost::InnermostDialog() const {
    return modalDialogs_.empty() ? nullptr : modalDialogs_.back();
}

QWidget* QtHost::OwnerWidget(Owner owner) const {
    switch (owner.Kind) {
        case OwnerKind::None:
        case OwnerKind::SystemModal:
            return nullptr;
        case OwnerKind::MainWindow:
            return mainWindow_;
        case OwnerKind::Dialog:
            // A dialog owner with no modal dialog open falls back to the main window, which may
            // itself be null.
            if (QtDialogWindow* dialog = InnermostDialog())
                return dialog;
            return mainWindow_;
        case OwnerKind::Edit:
            if (QtDialogWindow* dialog = InnermostDialog()) {
                QWidget* control = dialog->Control(owner.ControlId);
                // An id the dialog does not have still yields the dialog as owner.
                return control != nullptr ? control->window() : dialog;
            }
            return mainWindow_;
    }
    return nullptr;
}

QWidget* QtHost::OwnerClient(Owner owner) const {
    QWidget* widget = OwnerWidget(owner);
    if (widget == nullptr)
        return nullptr;
    if (widget == mainWindow_)
        return mainWindow_->Page();
    if (auto* dialog = qobject_cast<QtDialogWindow*>(widget))
        return dialog->Client();
    return widget;
}

MessageResult QtHost::MessageBox(Owner owner, std::string_view text, std::string_view caption,
                                 MessageIcon icon, MessageButtons buttons) {
    const PageRefresh refresh(*this);
    return qt::ShowMessageBox(OwnerWidget(owner), text, caption, icon, buttons,
                              owner.Kind == OwnerKind::SystemModal);
}

int QtHost::RunModal(Owner owner, Dialog& dialog) {
    // Declared before the window, so it is destroyed after it: the second redraw is asked for once
    // the dialog is gone.
    const PageRefresh refresh(*this);
    QtDialogWindow window(dialog.Template(), &dialog, OwnerWidget(owner), OwnerClient(owner));
    // Pushed only after the owner was looked up, so a nested dialog is owned by the one around it
    // and not by itself.
    modalDialogs_.push_back(&window);
    const int result = window.RunModal();
    modalDialogs_.pop_back();
    return result;
}

std::unique_ptr<ModelessDialog> QtHost::ShowModeless(Owner owner,
                                                     const DialogTemplate& dialogTemplate) {
    auto* window =
        new QtDialogWindow(dialogTemplate, nullptr, OwnerWidget(owner), OwnerClient(owner));
    window->setModal(false);
    InvalidateMainWindow();
    window->show();
    // Painted now: the program goes on working without returning to the loop. What is drawn
    // before the window system shows the window is lost, so that is waited for (briefly).
    QElapsedTimer shown;
    shown.start();
    do {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    } while (window->windowHandle() != nullptr && !window->windowHandle()->isExposed() &&
             shown.elapsed() < ExposeWaitMs);
    window->repaint();
    return std::make_unique<QtModelessDialog>(
        window, mainWindow_ != nullptr ? mainWindow_->Page() : nullptr);
}

std::unique_ptr<Printer> QtHost::PrintSetup(Owner owner, std::string_view documentName) {
    const PageRefresh refresh(*this);
    std::unique_ptr<QPrinter> printer =
        printSetup_->Run(OwnerWidget(owner), qt::FromLatin1(documentName));
    if (!printer)
        return nullptr;
    // Copies and layout are read before the printer is moved away. A cancelled dialog returned
    // above, leaving the layout of the previous print in place.
    const int copies = printer->copyCount();
    lastPrintLayout_ = std::make_unique<QPageLayout>(printer->pageLayout());
    return std::make_unique<qt::QtPrinter>(std::move(printer), copies);
}

void QtHost::SetCursor(Cursor cursor) {
    if (cursor == Cursor::Wait) {
        // Qt stacks override cursors, so each wait cursor is counted. After two Wait calls the
        // next other cursor restores twice and brings the count to 0; further ones change nothing.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++waitCursors_;
        return;
    }
    for (; waitCursors_ > 0; --waitCursors_) QApplication::restoreOverrideCursor();
}

void QtHost::Beep() {
    QApplication::beep();
}

std::optional<Bitmap> QtHost::ClipboardBitmap() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard->mimeData();
    if (data == nullptr || !data->hasImage())
        return std::nullopt;
    const QImage image = clipboard->image();
    // The clipboard can announce an image and still fail to deliver one.
    if (image.isNull())
        return std::nullopt;
    return qt::FromQImage(image);
}

CalendarDate QtHost::Today() {
    const QDate today = QDate::currentDate();
    return CalendarDate{today.year(), today.month(), today.day()};
}

void QtHost::InvalidateMainWindow() {
    // update() only schedules a paint for the event loop, so repeated calls before it merge into
    // one.
    if (mainWindow_ != nullptr)
        mainWindow_->Page()->update();
}

int QtHost::RunMainWindow(const MainWindowSpec& description, WindowClient& client) {
    // The loop is declared before the window because the window's callback refers to it and must
    // not outlive it.
    QEventLoop loop;
    QtMainWindow window(description, client, [&loop] { loop.quit(); });
    mainWindow_ = &window;
    window.show();
    loop.exec();
    // The window is a local, so the pointer is cleared before it is destroyed on return; from here
    // on calls that need a main window find none.
    mainWindow_ = nullptr;
    return 0;
}

void QtHost::EndProgram(int code) {
    // _Exit runs no destructors or exit handlers and need not flush, so the C stdio streams are
    // written out first.
    std::fflush(nullptr);
    std::_Exit(code);
}

std::unique_ptr<Printer> QtHost::PdfFile(std::string_view path, PdfFileKind kind,
                                         std::string_view documentName) {
    const QString name = QFile::decodeName(QByteArray(path.data(), qsizetype(path.size())));
    const bool afterPrint = kind == PdfFileKind::Kept && lastPrintLayout_;
    return qt::MakeQtPdfFilePrinter(name, kind,
                                    afterPrint ? *lastPrintLayout_ : qt::DefaultPdfPageLayout(),
                                    qt::FromLatin1(documentName));
}

void QtHost::CloseMainWindow() {
    if (mainWindow_ != nullptr)
        mainWindow_->close();
}

}  // namespace tw
