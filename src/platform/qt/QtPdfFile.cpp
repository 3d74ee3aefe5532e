#include "platform/qt/QtPdfFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QPdfWriter>
#include <cerrno>
#include <cstring>

namespace tw::qt {

// The scratch file's descriptor as a device for QPdfWriter: unbuffered, and keeping the first
// failed write, which Qt's PDF engine itself would not look at.
class QtPdfFile::Output : public QIODevice {
public:
    explicit Output(int descriptor) : descriptor_(descriptor) {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    ~Output() override { CloseDescriptor(); }

    bool isSequential() const override { return true; }
    int Descriptor() const { return descriptor_; }
    int WriteError() const { return writeError_; }
    // 0, or the error of the close.
    int CloseDescriptor() {
        if (descriptor_ < 0)
            return 0;
        const int closed = ::close(descriptor_);
        descriptor_ = -1;
        return closed == 0 ? 0 : errno;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        if (writeError_ != 0 || descriptor_ < 0)
            return -1;
        qint64 done = 0;
        while (done < size) {
            const ssize_t written = ::write(descriptor_, data + done, size_t(size - done));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                writeError_ = written < 0 ? errno : EIO;
                return -1;
            }
            done += written;
        }
        return done;
    }

private:
    int descriptor_;
    int writeError_ = 0;
};

namespace {

// The directory of `path`, synced so the rename that put the file there is kept.
void SyncDirectoryOf(const QString& path) {
    const QByteArray directory = QFile::encodeName(QFileInfo(path).absolutePath());
    const int descriptor = ::open(directory.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    ::fsync(descriptor);
    ::close(descriptor);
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
    error_ = QStringLiteral("Cannot write ") + target_ + QStringLiteral(": ") +
             QString::fromLocal8Bit(std::strerror(error));
    if (painter_.isActive())
        painter_.end();
    RemoveScratch();
    return false;
}

void QtPdfFile::RemoveScratch() {
    writer_.reset();
    if (output_) {
        output_->CloseDescriptor();
        output_.reset();
    }
    if (!scratch_.isEmpty()) {
        ::unlink(QFile::encodeName(scratch_).constData());
        scratch_.clear();
    }
}

bool QtPdfFile::Begin(const QString& target, const QPageLayout& layout, int resolution,
                      QPagedPaintDevice::PdfVersion version) {
    target_ = target;
    error_.clear();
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
    // A file printed over keeps who may read it.
    struct stat existing {};
    if (::stat(QFile::encodeName(target).constData(), &existing) == 0 && S_ISREG(existing.st_mode))
        ::fchmod(descriptor, existing.st_mode & 07777);

    output_ = std::make_unique<Output>(descriptor);
    writer_ = std::make_unique<QPdfWriter>(output_.get());
    writer_->setResolution(resolution);
    writer_->setPdfVersion(version);
    writer_->setPageLayout(layout);
    if (!painter_.begin(writer_.get()))
        return Fail(output_->WriteError() != 0 ? output_->WriteError() : EIO);
    return true;
}

void QtPdfFile::NewPage() {
    if (writer_)
        writer_->newPage();
}

bool QtPdfFile::Finish() {
    if (!output_)
        return false;
    if (painter_.isActive())
        painter_.end();
    if (output_->WriteError() != 0)
        return Fail(output_->WriteError());
    if (::fsync(output_->Descriptor()) != 0)
        return Fail(errno);
    if (const int closeError = output_->CloseDescriptor(); closeError != 0)
        return Fail(closeError);
    writer_.reset();
    output_.reset();
    if (::rename(QFile::encodeName(scratch_).constData(), QFile::encodeName(target_).constData()) !=
        0)
        return Fail(errno);
    scratch_.clear();
    SyncDirectoryOf(target_);
    return true;
}

}  // namespace tw::qt
