// A PDF document written to its file through the POSIX layer: a write of the scratch file that
// fails (a full disk, a write that writes nothing, an error of the disk, too large a file)
// fails the document with the system's words and leaves the file printed over as it was, with
// no scratch file beside it; a document that is written replaces the file and keeps its mode.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/qt/QtPdfFile.h"
#include "support/ErrorPrinting.h"
#include "support/QtTestApp.h"
#include "support/SystemCallScript.h"

namespace tw {
namespace {

constexpr char OldContents[] = "an invoice printed before";

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Prints one page with one line of text over `target`; the document's failure, if any.
std::optional<Failure> PrintOnePage(
    qt::QtPdfFile& document, const QString& target,
    const QString& text = QStringLiteral("INVOICE 1001"),
    QPagedPaintDevice::PdfVersion version = QPagedPaintDevice::PdfVersion_1_4) {
    const QPageLayout layout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF());
    if (std::optional<Failure> failed =
            document.Begin(target, layout, 300, {QStringLiteral("Invoice 1001"), false, version}))
        return failed;
    document.Painter().drawText(100, 100, text);
    return document.Finish();
}

struct FailedWrite {
    const char* What;
    long Answer;
    std::string Words;  // the system's words for the error
};

// The file a document is to replace, holding OldContents.
void WriteOldFile(const QString& path) {
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    ASSERT_EQ(old.write(OldContents), qint64(sizeof OldContents - 1));
}

TEST(QtPdfFile, AFailedWriteFailsTheDocumentAndLeavesTheFileAsItWas) {
    test::TestHost();
    const std::vector<FailedWrite> cases = {
        {"a full disk", -ENOSPC, "No space left on device"},
        {"a write that writes nothing", 0, "No space left on device"},
        {"an error of the disk", -EIO, "Input/output error"},
        {"too large a file", -EFBIG, "File too large"},
    };
    for (const FailedWrite& c : cases) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString target = dir.filePath(QStringLiteral("invoice.pdf"));
        WriteOldFile(target);
        qt::QtPdfFile document;
        std::optional<Failure> printed;
        {
            // Every write into a scratch file of the document gets the case's answer.
            test::SystemCallScript script;
            script.AnswerAlways(test::SystemCall::Write, test::PathEndsWith(".partial"), c.Answer);
            printed = PrintOnePage(document, target);
        }
        EXPECT_EQ(printed, Failure{"Cannot write " + target.toStdString() + ": " + c.Words})
            << c.What;
        EXPECT_EQ(ReadAll(target), QByteArray(OldContents)) << c.What;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"invoice.pdf"}) << c.What;
    }
}

TEST(QtPdfFile, AWrittenDocumentReplacesTheFileAndKeepsItsMode) {
    test::TestHost();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("invoice.pdf"));
    WriteOldFile(target);
    const QByteArray path = QFile::encodeName(target);
    ASSERT_EQ(::chmod(path.constData(), 0640), 0);
    qt::QtPdfFile document;
    ASSERT_EQ(PrintOnePage(document, target), std::nullopt);
    EXPECT_TRUE(ReadAll(target).startsWith("%PDF-1.4"));
    EXPECT_TRUE(ReadAll(target).trimmed().endsWith("%%EOF"));
    struct stat info {};
    ASSERT_EQ(::stat(path.constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"invoice.pdf"});
}

// The trailer's ID of a PDF/A document written with one line of text, and its creation date.
struct Identified {
    QByteArray Id;
    QByteArray Created;
};

Identified PrintPdfA(const QString& target, const QString& text) {
    qt::QtPdfFile document;
    EXPECT_EQ(PrintOnePage(document, target, text, QPagedPaintDevice::PdfVersion_A1b),
              std::nullopt);
    const QByteArray bytes = ReadAll(target);
    const QRegularExpression id(QStringLiteral("/ID \\[ <([0-9a-f]{32})> <([0-9a-f]{32})> \\]"));
    const QRegularExpressionMatch found = id.match(QString::fromLatin1(bytes));
    EXPECT_TRUE(found.hasMatch()) << "no ID in the trailer";
    EXPECT_EQ(found.captured(1), found.captured(2));
    const qsizetype date = bytes.indexOf("/CreationDate");
    return {found.captured(1).toLatin1(), bytes.mid(date, 40)};
}

TEST(QtPdfFile, APdfADocumentsIdIsMadeFromItsContents) {
    test::TestHost();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString first = dir.filePath(QStringLiteral("first.pdf"));
    const QString again = dir.filePath(QStringLiteral("again.pdf"));
    const QString other = dir.filePath(QStringLiteral("other.pdf"));
    // Written within one second, the two alike carry the same date (a second that turned
    // between them is taken again).
    Identified a, b, c;
    for (int attempt = 0; attempt < 5 && (attempt == 0 || a.Created != b.Created); ++attempt) {
        a = PrintPdfA(first, QStringLiteral("INVOICE 1001"));
        b = PrintPdfA(again, QStringLiteral("INVOICE 1001"));
        c = PrintPdfA(other, QStringLiteral("INVOICE 1002"));
    }
    ASSERT_EQ(a.Created, b.Created);
    EXPECT_EQ(a.Id, b.Id);
    EXPECT_EQ(ReadAll(first), ReadAll(again));
    EXPECT_NE(a.Id, c.Id);
    FILE* check = ::popen(("qpdf --check '" + first.toStdString() + "' 2>&1").c_str(), "r");
    ASSERT_NE(check, nullptr);
    char line[256];
    std::string said;
    while (std::fgets(line, sizeof line, check) != nullptr) said += line;
    EXPECT_EQ(::pclose(check), 0) << "qpdf (Debian's qpdf) says: " << said;
}

}  // namespace
}  // namespace tw
