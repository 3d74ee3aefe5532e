#include "platform/qt/QtPdfFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <cerrno>
#include <cstring>

namespace tw::qt {

namespace {

// Every byte of `data` written to `descriptor`; 0, or the error of the write that failed.
int WriteAll(int descriptor, const char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t written = ::write(descriptor, data + done, size - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? errno : EIO;
        done += std::size_t(written);
    }
    return 0;
}

// The directory of `path`, synced so the rename that put the file there is kept.
void SyncDirectoryOf(const QString& path) {
    const QByteArray directory = QFile::encodeName(QFileInfo(path).absolutePath());
    const int descriptor = ::open(directory.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    ::fsync(descriptor);
    ::close(descriptor);
}

void CloseDescriptor(int& descriptor) {
    if (descriptor >= 0)
        ::close(descriptor);
    descriptor = -1;
}

}  // namespace

QtPdfFile::QtPdfFile() = default;

QtPdfFile::~QtPdfFile() {
    if (painter_.isActive())
        painter_.end();
    RemoveScratch();
}

QString QtPdfFile::ScratchName(const QString& target) {
    return target + QStringLiteral(".partial");
}

bool QtPdfFile::Fail(int error) {
    return Fail(QString::fromLocal8Bit(std::strerror(error)));
}

bool QtPdfFile::Fail(const QString& cause) {
    error_ = QStringLiteral("Cannot write ") + target_ + QStringLiteral(": ") + cause;
    if (painter_.isActive())
        painter_.end();
    RemoveScratch();
    return false;
}

void QtPdfFile::RemoveScratch() {
    writer_.reset();
    CloseDescriptor(memoryDescriptor_);
    CloseDescriptor(scratchDescriptor_);
    if (!scratch_.isEmpty()) {
        ::unlink(QFile::encodeName(scratch_).constData());
        scratch_.clear();
    }
}

bool QtPdfFile::Begin(const QString& target, const QPageLayout& layout, int resolution,
                      const PdfDocumentOptions& options) {
    target_ = target;
    error_.clear();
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
        return Fail(errno);
    scratch_ = QFile::decodeName(scratch);
    scratchDescriptor_ = descriptor;
    // A file printed over keeps who may read it.
    if (exists)
        ::fchmod(descriptor, existing.st_mode & 07777);

    memoryDescriptor_ = ::memfd_create("tallywick-pdf", MFD_CLOEXEC);
    if (memoryDescriptor_ < 0)
        return Fail(errno);

    // Qt's printer in PDF form is the one of its PDF writers that can draw pictures in grey.
    writer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    writer_->setOutputFormat(QPrinter::PdfFormat);
    writer_->setOutputFileName(QStringLiteral("/proc/self/fd/") +
                               QString::number(memoryDescriptor_));
    writer_->setResolution(resolution);
    writer_->setPdfVersion(options.Version);
    writer_->setPageLayout(layout);
    writer_->setDocName(options.Title);
    writer_->setCreator(QStringLiteral("TALLYWICK " TALLYWICK_VERSION));
    writer_->setColorMode(options.GreyScale ? QPrinter::GrayScale : QPrinter::Color);
    if (!painter_.begin(writer_.get()))
        return Fail(EIO);
    // Pictures keep every pixel's colour: no lossy compression of the logo.
    painter_.setRenderHint(QPainter::LosslessImageRendering);
    return true;
}

void QtPdfFile::NewPage() {
    if (writer_)
        writer_->newPage();
}

int QtPdfFile::CopyIntoScratch() {
    char buffer[65536];
    for (off_t at = 0;;) {
        const ssize_t got = ::pread(memoryDescriptor_, buffer, sizeof buffer, at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            return 0;
        if (const int error = WriteAll(scratchDescriptor_, buffer, std::size_t(got)); error != 0)
            return error;
        at += got;
    }
}

bool QtPdfFile::Finish() {
    if (!writer_)
        return false;
    if (painter_.isActive())
        painter_.end();
    writer_.reset();
    if (const int error = CopyIntoScratch(); error != 0)
        return Fail(error);
    CloseDescriptor(memoryDescriptor_);
    if (::fsync(scratchDescriptor_) != 0)
        return Fail(errno);
    const int closed = ::close(scratchDescriptor_);
    scratchDescriptor_ = -1;
    if (closed != 0)
        return Fail(errno);
    if (::rename(QFile::encodeName(scratch_).constData(), QFile::encodeName(target_).constData()) !=
        0)
        return Fail(errno);
    scratch_.clear();
    SyncDirectoryOf(target_);
    return true;
}

}  // namespace tw::qt
