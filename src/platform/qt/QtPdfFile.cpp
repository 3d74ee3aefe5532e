#include "platform/qt/QtPdfFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/qt/QtLatin1.h"

namespace tw::qt {

QtPdfFile::QtPdfFile() = default;

QtPdfFile::~QtPdfFile() {
    if (painter_.isActive())
        painter_.end();
    RemoveScratch();
}

QString QtPdfFile::ScratchName(const QString& target) {
    return target + QStringLiteral(".partial");
}

Failure QtPdfFile::Fail(SystemError error) {
    return Fail(QString::fromLocal8Bit(error.Words().c_str()));
}

Failure QtPdfFile::Fail(const QString& cause) {
    if (painter_.isActive())
        painter_.end();
    RemoveScratch();
    return Failure{
        ToLatin1(QStringLiteral("Cannot write ") + target_ + QStringLiteral(": ") + cause)};
}

void QtPdfFile::RemoveScratch() {
    writer_.reset();
    // The document is thrown away: what its closes answer no longer matters.
    static_cast<void>(memoryFile_.Close());
    static_cast<void>(scratchFile_.Close());
    if (!scratch_.isEmpty()) {
        ::unlink(QFile::encodeName(scratch_).constData());
        scratch_.clear();
    }
}

std::optional<Failure> QtPdfFile::Begin(const QString& target, const QPageLayout& layout,
                                        int resolution, const PdfDocumentOptions& options) {
    target_ = target;
    // The document would replace a device or a pipe with a file (or write into it, were it
    // opened): only a regular file, or a name not yet taken, is printed to. The look does not
    // open it, so a pipe without a reader cannot hold the program.
    struct stat existing {};
    const bool exists = ::stat(QFile::encodeName(target).constData(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode))
        return Fail(QStringLiteral("Not a regular file"));

    // Made afresh, never through a link, never over a file of somebody else's; a scratch
    // file left by an earlier print that was cut off gets a unique name beside it instead.
    QByteArray scratch = QFile::encodeName(ScratchName(target));
    int descriptor =
        ::open(scratch.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor < 0 && errno == EEXIST) {
        scratch = QFile::encodeName(target) + ".XXXXXX.partial";
        descriptor = ::mkostemps(scratch.data(), int(std::strlen(".partial")), O_CLOEXEC);
        if (descriptor >= 0)
            ::fchmod(descriptor, 0644);
    }
    if (descriptor < 0)
        return Fail(SystemError::Last());
    scratch_ = QFile::decodeName(scratch);
    scratchFile_ = FileDescriptor(descriptor);
    // A file printed over keeps who may read it.
    if (exists)
        ::fchmod(descriptor, existing.st_mode & 07777);

    memoryFile_ = FileDescriptor(::memfd_create("tallywick-pdf", MFD_CLOEXEC));
    if (!memoryFile_.Valid())
        return Fail(SystemError::Last());

    // Qt's printer in PDF form is the one of its PDF writers that can draw pictures in grey.
    writer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    writer_->setOutputFormat(QPrinter::PdfFormat);
    writer_->setOutputFileName(QStringLiteral("/proc/self/fd/") +
                               QString::number(memoryFile_.Get()));
    writer_->setResolution(resolution);
    writer_->setPdfVersion(options.Version);
    writer_->setPageLayout(layout);
    writer_->setDocName(options.Title);
    writer_->setCreator(QStringLiteral("TALLYWICK " TALLYWICK_VERSION));
    writer_->setColorMode(options.GreyScale ? QPrinter::GrayScale : QPrinter::Color);
    if (!painter_.begin(writer_.get()))
        return Fail(SystemError::Of(EIO));
    // Pictures keep every pixel's colour: no lossy compression of the logo.
    painter_.setRenderHint(QPainter::LosslessImageRendering);
    return std::nullopt;
}

void QtPdfFile::NewPage() {
    if (writer_)
        writer_->newPage();
}

namespace {

// Up to `length` bytes of `descriptor` from `at` into `bytes`: how many, or -1 with errno.
qint64 ReadAt(int descriptor, char* bytes, qint64 length, off_t at) {
    qint64 got = 0;
    while (got < length) {
        const ssize_t n = ::pread(descriptor, bytes + got, std::size_t(length - got), at + got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        got += n;
    }
    return got;
}

}  // namespace

SystemError QtPdfFile::IdFromContents() {
    // Qt ends the trailer with the ID, so it stands in the document's last bytes.
    constexpr qint64 TailLength = 1024;
    constexpr qint64 IdLength = 32;  // hexadecimal digits of one ID
    const int memory = memoryFile_.Get();
    struct stat info {};
    if (::fstat(memory, &info) != 0)
        return SystemError::Last();
    const qint64 size = info.st_size;
    const qint64 tailStart = std::max<qint64>(0, size - TailLength);
    QByteArray tail(size - tailStart, '\0');
    if (ReadAt(memory, tail.data(), tail.size(), off_t(tailStart)) != tail.size())
        return SystemError::Of(errno != 0 ? errno : EIO);
    static const QRegularExpression trailerId(
        QStringLiteral("/ID \\[ <([0-9a-f]{32})> <([0-9a-f]{32})> \\]"));
    const QRegularExpressionMatch found = trailerId.match(QString::fromLatin1(tail));
    if (!found.hasMatch())
        return {};  // a document without an ID
    const qint64 ids[2] = {tailStart + found.capturedStart(1), tailStart + found.capturedStart(2)};

    // The digest of every byte but the ID's own, which count as "0" digits.
    QCryptographicHash digest(QCryptographicHash::Md5);
    char buffer[65536];
    for (qint64 at = 0; at < size;) {
        const qint64 got = ReadAt(memory, buffer, std::min<qint64>(sizeof buffer, size - at), at);
        if (got <= 0)
            return SystemError::Of(got < 0 ? errno : EIO);
        for (const qint64 id : ids) {
            for (qint64 i = std::max(id, at); i < std::min(id + IdLength, at + got); ++i)
                buffer[i - at] = '0';
        }
        digest.addData(QByteArrayView(buffer, got));
        at += got;
    }
    const QByteArray id = digest.result().toHex();
    for (const qint64 at : ids) {
        if (::lseek(memory, off_t(at), SEEK_SET) < 0)
            return SystemError::Last();
        if (const SystemError error = WriteAll(memory, std::string_view(id.constData(), id.size()));
            !error.Ok())
            return error;
    }
    return {};
}

SystemError QtPdfFile::CopyIntoScratch() {
    char buffer[65536];
    for (off_t at = 0;;) {
        const ssize_t got = ::pread(memoryFile_.Get(), buffer, sizeof buffer, at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return SystemError::Last();
        if (got == 0)
            return {};
        const std::string_view bytes(buffer, std::size_t(got));
        if (const SystemError error = WriteAll(scratchFile_.Get(), bytes); !error.Ok())
            return error;
        at += got;
    }
}

std::optional<Failure> QtPdfFile::Finish() {
    if (!writer_)
        return Failure{};  // no document was begun: nothing to tell of a cause
    if (painter_.isActive())
        painter_.end();
    writer_.reset();
    if (const SystemError error = IdFromContents(); !error.Ok())
        return Fail(error);
    if (const SystemError error = CopyIntoScratch(); !error.Ok())
        return Fail(error);
    // The document is in the scratch file already: the memory's close can lose nothing.
    static_cast<void>(memoryFile_.Close());
    if (const SystemError error = SyncFile(scratchFile_.Get()); !error.Ok())
        return Fail(error);
    if (const SystemError error = scratchFile_.Close(); !error.Ok())
        return Fail(error);
    if (::rename(QFile::encodeName(scratch_).constData(), QFile::encodeName(target_).constData()) !=
        0)
        return Fail(SystemError::Last());
    scratch_.clear();
    // The document is in place already: a folder that cannot be synced does not undo it.
    static_cast<void>(
        SyncFolder(QFile::encodeName(QFileInfo(target_).absolutePath()).toStdString()));
    return std::nullopt;
}

}  // namespace tw::qt
