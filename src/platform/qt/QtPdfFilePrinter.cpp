/*
 * Prints one document into a PDF file through pages_, which holds the open document and the first
 * failure. StartDocument picks the name to write, StartPage and PageSurface pass straight through,
 * and EndDocument completes the file and reports what failed. A kept copy is first completed under
 * a name beside its path and then given its real name, in a step that refuses to replace a file.
 */
#include "platform/qt/QtPdfFilePrinter.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/PosixFiles.h"
#include "platform/qt/QtLatin1.h"
#include "platform/qt/QtSystemPaper.h"

namespace tw::qt {

namespace {

// The resolution of every PDF file: what QPrinter::HighResolution gives a PDF printer.
constexpr int PdfResolution = 1200;

QString SystemText(SystemError error) {
    return QString::fromLocal8Bit(error.Words().c_str());
}

}  // namespace

QPageLayout DefaultPdfPageLayout() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(SystemPaperSize());
    return printer.pageLayout();
}

QtPdfFilePrinter::QtPdfFilePrinter(const QString& path, PdfFileKind kind, const QPageLayout& layout,
                                   const QString& title)
    : path_(path), kind_(kind), layout_(layout), title_(title) {}

QtPdfFilePrinter::~QtPdfFilePrinter() = default;

int QtPdfFilePrinter::PrintableHeight() const {
    // Hundredths of an inch, rounded down so that the height never exceeds the paintable area:
    // 10.996 inches gives 1099.
    return static_cast<int>(std::floor(layout_.paintRect(QPageLayout::Inch).height() * 100.0));
}

std::string QtPdfFilePrinter::ScratchFile() const {
    return QFile::encodeName(pages_.ScratchPath()).toStdString();
}

std::optional<Failure> QtPdfFilePrinter::StartDocument() {
    // A repeated call starts no second document, and an earlier failure is simply returned again.
    if (pages_.Failed() || pages_.Started())
        return pages_.Failed();
    written_ = path_;
    if (kind_ == PdfFileKind::Kept) {
        // Said before anything is drawn; the name is taken for certain only at the end.
        struct stat existing {};
        // lstat does not follow links, so even a link that leads nowhere counts as a taken name.
        if (::lstat(QFile::encodeName(path_).constData(), &existing) == 0) {
            pages_.Fail(QStringLiteral("%1 exists already.").arg(path_));
            return pages_.Failed();
        }
        // With process 4711, "a.pdf" is written as "a.pdf.new-4711", whose own scratch file
        // normally adds ".partial".
        written_ = path_ + QStringLiteral(".new-%1").arg(::getpid());
    }
    PdfDocumentOptions options;
    options.Title = title_;
    options.Version = kind_ == PdfFileKind::Kept ? QPagedPaintDevice::PdfVersion_A1b
                                                 : QPagedPaintDevice::PdfVersion_1_4;
    return pages_.Begin(written_, layout_, PdfResolution, options);
}

void QtPdfFilePrinter::StartPage() {
    pages_.StartPage();
}

Surface& QtPdfFilePrinter::PageSurface() {
    return pages_.PageSurface(PdfResolution);
}

std::optional<Failure> QtPdfFilePrinter::EndDocument() {
    Finish();
    return pages_.Failed();
}

void QtPdfFilePrinter::Finish() {
    // Pages that failed, or were finished by an earlier call, stop here, so the naming below runs
    // only for a freshly completed kept copy.
    if (!pages_.Finish() || kind_ != PdfFileKind::Kept)
        return;
    const std::string from = QFile::encodeName(written_).toStdString();
    const SystemError named = NameWithoutReplacing(from, QFile::encodeName(path_).toStdString());
    // QtPdfFile has already renamed its scratch file to this name and forgotten it, so the
    // leftover must be removed here. EEXIST means that the path was taken after StartDocument
    // looked.
    if (!named.Ok()) {
        ::unlink(from.c_str());
        pages_.Fail(named.Is(EEXIST)
                        ? QStringLiteral("%1 exists already.").arg(path_)
                        : QStringLiteral("Cannot write %1: %2").arg(path_, SystemText(named)));
        return;
    }
    // The document is whole under its name already: a folder that cannot be synced does not
    // undo it.
    static_cast<void>(SyncFolder(QFile::encodeName(QFileInfo(path_).absolutePath()).toStdString()));
}

std::unique_ptr<Printer> MakeQtPdfFilePrinter(const QString& path, PdfFileKind kind,
                                              const QPageLayout& layout, const QString& title) {
    return std::make_unique<QtPdfFilePrinter>(path, kind, layout, title);
}

}  // namespace tw::qt
