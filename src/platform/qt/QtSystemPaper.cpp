#include "platform/qt/QtSystemPaper.h"

#include <fcntl.h>
#include <langinfo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QList>
#include <QSizeF>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/PosixFiles.h"

namespace tw::qt {

namespace {

// The paper named in a paperconf file: its first word outside comments. The file is opened
// without blocking and read only when it is a regular file, so a pipe cannot hold the program.
QString PaperNameInFile(const char* path) {
    if (path == nullptr || *path == '\0')
        return {};
    QByteArray text;
    if (const OpenedFile opened = OpenRegularFile(path, O_RDONLY); opened.Error.Ok()) {
        char buffer[4096];
        const ssize_t got = ::read(opened.File.Get(), buffer, sizeof buffer);
        if (got > 0)
            text = QByteArray(buffer, int(got));
    }
    for (const QByteArray& line : text.split('\n')) {
        const qsizetype comment = line.indexOf('#');
        const QByteArray words = (comment < 0 ? line : line.left(comment)).simplified();
        if (!words.isEmpty())
            return QString::fromLatin1(words.split(' ').first());
    }
    return {};
}

// The locale's paper, unless the locale is the plain C one, which names no paper of its own.
QPageSize LocalePaper() {
    const char* locale = std::setlocale(LC_PAPER, nullptr);
    if (locale == nullptr || std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0 ||
        std::strncmp(locale, "C.", 2) == 0)
        return {};
    // glibc answers these two with numbers (millimetres) in place of a text.
    const auto height =
        static_cast<int>(reinterpret_cast<std::intptr_t>(nl_langinfo(_NL_PAPER_HEIGHT)));
    const auto width =
        static_cast<int>(reinterpret_cast<std::intptr_t>(nl_langinfo(_NL_PAPER_WIDTH)));
    if (width <= 0 || height <= 0)
        return {};
    const QPageSize::PageSizeId id =
        QPageSize::id(QSizeF(width, height), QPageSize::Millimeter, QPageSize::FuzzyMatch);
    return id == QPageSize::Custom ? QPageSize() : QPageSize(id);
}

}  // namespace

QPageSize PaperNamed(const QString& name) {
    if (name.isEmpty())
        return {};
    // paperconf's B sizes are ISO ones; Qt gives the plain key "B5" to the Japanese size.
    const QString key =
        (name.size() >= 2 && name.front().toLower() == QLatin1Char('b') && name.mid(1).toInt() > 0)
            ? QStringLiteral("ISO") + name.toUpper()
            : name;
    for (int id = 0; id <= int(QPageSize::LastPageSize); ++id) {
        const auto size = QPageSize::PageSizeId(id);
        if (size == QPageSize::Custom)
            continue;
        if (QPageSize::key(size).compare(key, Qt::CaseInsensitive) == 0)
            return QPageSize(size);
    }
    return {};
}

QPageSize SystemPaperSize() {
    // As for paperconf, a file that PAPERCONF names is read in place of /etc/papersize.
    const char* conf = std::getenv("PAPERCONF");
    const QString named[] = {
        QString::fromLocal8Bit(qgetenv("PAPERSIZE")).trimmed(),
        PaperNameInFile(conf != nullptr && *conf != '\0' ? conf : "/etc/papersize"),
    };
    // A name that is no paper counts as none.
    for (const QString& name : named)
        if (const QPageSize paper = PaperNamed(name); paper.isValid())
            return paper;
    if (const QPageSize paper = LocalePaper(); paper.isValid())
        return paper;
    return QPageSize(QPageSize::Letter);
}

}  // namespace tw::qt
