/*
 * Turns the choices held by a QPrinter into PDF documents and, for a CUPS queue, into print jobs.
 * The constructor settles the destination once, as either a file name or a queue name, and the
 * later steps branch on which of the two is filled. Starting a document picks its path and hands
 * it to the page writer. Ending it, or starting the next, finishes the PDF and submits it when
 * there is a queue. Failures from writing and from submitting gather in the page writer, where the
 * first one stays and stops further documents from starting.
 */
#include "platform/qt/QtPrinter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPrintEngine>
#include <cmath>
#include <cstring>

#include "platform/qt/QtCups.h"
#include "platform/qt/QtLatin1.h"

namespace tw::qt {

namespace {

// Where Qt's print dialog leaves the CUPS options it chose (job and driver options), as a flat
// list of name, value pairs; Qt's own CUPS engine reads them from the same key.
constexpr auto CupsOptionsKey = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// The options of one job as libcups keeps them, freed with the job's submission.
class CupsOptions {
public:
    explicit CupsOptions(const CupsCalls& cups) : cups_(cups) {}
    ~CupsOptions() { cups_.FreeOptions(count_, options_); }
    CupsOptions(const CupsOptions&) = delete;
    CupsOptions& operator=(const CupsOptions&) = delete;

    // libcups may move the array as it grows, so both the count and the pointer are replaced on
    // each call. Adding a name again replaces its earlier value, which is what lets a later option
    // win.
    void Add(const QByteArray& name, const QByteArray& value) {
        count_ = cups_.AddOption(name.constData(), value.constData(), count_, &options_);
    }
    int Count() const { return count_; }
    cups_option_t* Options() const { return options_; }

private:
    const CupsCalls& cups_;
    int count_ = 0;
    cups_option_t* options_ = nullptr;
};

}  // namespace

QtPrinter::QtPrinter(std::unique_ptr<QPrinter> printer, int copies)
    : printer_(std::move(printer)), copies_(copies), firstOutputFile_(printer_->outputFileName()) {
    printer_->setCopyCount(1);
    // With neither a file name nor the native format, queue_ stays empty too, and StartDocument
    // then reports that nothing was chosen.
    if (firstOutputFile_.isEmpty() && printer_->outputFormat() == QPrinter::NativeFormat) {
        queue_ = printer_->printerName();
        if (QPrintEngine* engine = printer_->printEngine())
            queueOptions_ = engine->property(CupsOptionsKey).toStringList();
    }
}

// Nothing is submitted here: a document begun but not ended never reaches the queue. Members go in
// reverse order, so pages_ lets go of its document before spool_ removes the folder.
QtPrinter::~QtPrinter() = default;

int QtPrinter::PrintableHeight() const {
    const QRectF area = printer_->pageRect(QPrinter::DevicePixel);
    const int dpi = printer_->resolution();
    if (dpi <= 0)
        return 0;
    // The result is in hundredths of an inch, rounded down so that it never exceeds the area: 7016
    // pixels at 600 dpi give 1169.33, hence 1169.
    return static_cast<int>(std::floor(area.height() * 100.0 / dpi));
}

// The first document goes where the dialog said; each further one to "name-2.pdf",
// "name-3.pdf", ..., skipping names that exist, so no copy overwrites another file.
QString QtPrinter::NextOutputFile() {
    const QFileInfo first(firstOutputFile_);
    const QString suffix = first.suffix();
    // The extra 1 drops the dot: "Invoice 41.pdf" has the suffix "pdf" and the stem "Invoice 41".
    // Only the last suffix counts, so "a.tar.gz" continues as "a.tar-2.gz".
    const QString stem = suffix.isEmpty()
                             ? firstOutputFile_
                             : firstOutputFile_.left(firstOutputFile_.size() - suffix.size() - 1);
    for (;; ++nextSuffix_) {
        QString candidate = stem + QLatin1Char('-') + QString::number(nextSuffix_);
        if (!suffix.isEmpty())
            candidate += QLatin1Char('.') + suffix;
        if (!QFileInfo::exists(candidate)) {
            // Moves past the name handed out, so the next search starts after it whether or not
            // this file was ever written.
            ++nextSuffix_;
            return candidate;
        }
    }
}

std::optional<Failure> QtPrinter::StartDocument() {
    // A document still open is finished first, which for a queue also submits it; if that fails,
    // the check below keeps the new one from starting.
    if (pages_.Started())
        Finish();
    if (pages_.Failed())
        return pages_.Failed();
    ++documents_;

    QString target;
    if (!queue_.isEmpty()) {
        // One folder serves all documents of this printer; the running number keeps their names
        // apart.
        if (!spool_)
            spool_.emplace(QDir::tempPath() + QStringLiteral("/tallywick-print-XXXXXX"));
        if (!spool_->isValid()) {
            pages_.Fail(QStringLiteral("Cannot make a folder for the printer's documents: ") +
                        spool_->errorString());
            return pages_.Failed();
        }
        target = spool_->filePath(QStringLiteral("document-%1.pdf").arg(documents_));
    } else if (!firstOutputFile_.isEmpty()) {
        target = documents_ == 1 ? firstOutputFile_ : NextOutputFile();
    } else {
        pages_.Fail(QStringLiteral("No printer and no output file was chosen."));
        return pages_.Failed();
    }

    PdfDocumentOptions options;
    options.Title = printer_->docName();
    options.GreyScale = printer_->colorMode() == QPrinter::GrayScale;
    if (std::optional<Failure> failed =
            pages_.Begin(target, printer_->pageLayout(), printer_->resolution(), options))
        return failed;
    // Set only once the document has begun, as Finish submits and removes whatever this names.
    documentFile_ = target;
    return std::nullopt;
}

void QtPrinter::StartPage() {
    pages_.StartPage();
}

Surface& QtPrinter::PageSurface() {
    return pages_.PageSurface(printer_->resolution());
}

// Nothing to do: a page is closed by the start of the next one or by the end of the document.
void QtPrinter::EndPage() {}

std::optional<Failure> QtPrinter::EndDocument() {
    Finish();
    return pages_.Failed();
}

void QtPrinter::Finish() {
    // The pages must be finished first in this condition, since a document printed to a file needs
    // it as well. Submit's answer can be dropped because it has already kept any failure in
    // pages_, and the spooled file goes either way.
    if (pages_.Finish() && !queue_.isEmpty()) {
        Submit(documentFile_);
        QFile::remove(documentFile_);
    }
}

bool QtPrinter::Submit(const QString& file) {
    const CupsCalls* cups = Cups();
    if (cups == nullptr) {
        pages_.Fail(
            QStringLiteral("The printer %1 did not take the document: libcups could not be loaded")
                .arg(queue_));
        return false;
    }
    CupsOptions options(*cups);
    const QPageLayout layout = printer_->pageLayout();
    const QPageSize size = layout.pageSize();
    // A custom size has no standard media name to send, so the option is left out.
    if (size.isValid() && size.id() != QPageSize::Custom)
        options.Add("media", size.key().toUtf8());
    switch (printer_->duplex()) {
        case QPrinter::DuplexNone:
            options.Add("sides", "one-sided");
            break;
        case QPrinter::DuplexLongSide:
            options.Add("sides", "two-sided-long-edge");
            break;
        case QPrinter::DuplexShortSide:
            options.Add("sides", "two-sided-short-edge");
            break;
        case QPrinter::DuplexAuto:
            // Automatic duplex follows the orientation: landscape pages turn on the short edge,
            // others on the long edge.
            options.Add("sides", layout.orientation() == QPageLayout::Landscape
                                     ? "two-sided-short-edge"
                                     : "two-sided-long-edge");
            break;
    }
    if (printer_->colorMode() == QPrinter::GrayScale)
        options.Add("print-color-mode", "monochrome");
    // What the dialog's own pages chose comes last, so it wins.
    for (qsizetype i = 0; i + 1 < queueOptions_.size(); i += 2)
        options.Add(queueOptions_[i].toUtf8(), queueOptions_[i + 1].toUtf8());

    // A job id of 0 is the one sign of a refusal; a queue that is only paused takes the job
    // and holds it.
    const int job = cups->PrintFile(
        queue_.toUtf8().constData(), QFile::encodeName(file).constData(),
        printer_->docName().toUtf8().constData(), options.Count(), options.Options());
    if (job == 0) {
        pages_.Fail(QStringLiteral("The printer %1 did not take the document: %2")
                        .arg(queue_, QString::fromUtf8(cups->LastErrorString())));
        return false;
    }
    return true;
}

// A CUPS queue that is stopped takes jobs and holds them; its state says so (IPP's
// printer-state 5, "stopped").
bool QtPrinter::Paused() const {
    const CupsCalls* cups = Cups();
    if (queue_.isEmpty() || cups == nullptr)
        return false;
    // A destination may carry an instance after a slash: "Office/draft" is looked up as name
    // "Office" and instance "draft", while plain "Office" passes a null instance.
    const QByteArray name = queue_.section(QLatin1Char('/'), 0, 0).toUtf8();
    const QByteArray instance = queue_.section(QLatin1Char('/'), 1).toUtf8();
    cups_dest_t* destination = cups->GetNamedDest(
        CUPS_HTTP_DEFAULT, name.constData(), instance.isEmpty() ? nullptr : instance.constData());
    if (destination == nullptr)
        return false;
    const char* state =
        cups->GetOption("printer-state", destination->num_options, destination->options);
    // The state text belongs to the destination, so it is compared before the destination is
    // freed.
    const bool stopped = state != nullptr && std::strcmp(state, "5") == 0;
    cups->FreeDests(1, destination);
    return stopped;
}

}  // namespace tw::qt
