// The system's paper as the Qt printer finds it: PAPERSIZE, then the file PAPERCONF names (or
// /etc/papersize), then the locale's paper; a PAPERCONF that is a pipe is not waited for.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QPageSize>
#include <QTemporaryDir>
#include <clocale>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/qt/QtSystemPaper.h"
#include "support/PaperSetting.h"
#include "support/QtTestApp.h"

namespace tw {
namespace {

using test::PaperSetting;

struct PaperCase {
    const char* Name;
    const char* PaperSize;  // PAPERSIZE, or nullptr for unset
    const char* ConfText;   // what the PAPERCONF file holds, or nullptr for no PAPERCONF
    QPageSize::PageSizeId Expected;
};
void PrintTo(const PaperCase& row, std::ostream* out) {
    *out << row.Name << " (PAPERSIZE " << (row.PaperSize ? row.PaperSize : "unset")
         << ", PAPERCONF "
         << (row.ConfText ? "\"" + std::string(row.ConfText) + "\"" : std::string("unset")) << ")";
}

class SystemPaper : public ::testing::TestWithParam<PaperCase> {};

TEST_P(SystemPaper, IsFoundAsPaperconfFindsIt) {
    const PaperCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString conf = dir.filePath("papersize");
    if (c.ConfText != nullptr) {
        QFile file(conf);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.ConfText);
    }
    const QByteArray confPath = QFile::encodeName(conf);
    const PaperSetting setting(c.PaperSize, c.ConfText != nullptr ? confPath.constData() : nullptr);
    EXPECT_EQ(qt::SystemPaperSize().id(), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    QtPrinter, SystemPaper,
    ::testing::Values(PaperCase{"PapersizeLetter", "letter", nullptr, QPageSize::Letter},
                      PaperCase{"PapersizeA4AnyCase", "A4", nullptr, QPageSize::A4},
                      PaperCase{"PapersizeBeforePaperconf", "legal", "a4\n", QPageSize::Legal},
                      PaperCase{"PaperconfFirstWordAfterComments", nullptr,
                                "# the shop's paper\n\n  legal  # US\n a4\n", QPageSize::Legal},
                      PaperCase{"UnknownPapersizeGivesWayToPaperconf", "foolscap-ish", "a5\n",
                                QPageSize::A5},
                      PaperCase{"EmptyPapersizeGivesWayToPaperconf", "", "executive\n",
                                QPageSize::ExecutiveStandard},
                      PaperCase{"BSizesAreIso", "b5", nullptr, QPageSize::B5}),
    [](const ::testing::TestParamInfo<PaperCase>& info) { return std::string(info.param.Name); });

// Without a paper named (PAPERCONF names an empty file, read in place of /etc/papersize), the
// locale's paper: locales made by the test into a folder of its own (LOCPATH).
TEST(QtPrinter, WithoutAPaperNamedTheLocalesPaperIsTaken) {
    ASSERT_EQ(std::system("command -v localedef > /dev/null"), 0)
        << "localedef (Debian's libc-bin) is missing";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile(dir.filePath("papersize")).open(QIODevice::WriteOnly);
    const QByteArray conf = QFile::encodeName(dir.filePath("papersize"));
    const PaperSetting setting(nullptr, conf.constData());
    qputenv("LOCPATH", QFile::encodeName(dir.path()));
    const std::string saved = std::setlocale(LC_PAPER, nullptr);
    for (const auto& [locale, expected] :
         {std::pair{"de_DE", QPageSize::A4}, std::pair{"en_US", QPageSize::Letter}}) {
        const std::string name = std::string(locale) + ".UTF-8";
        const std::string make = "localedef -i " + std::string(locale) + " -f UTF-8 '" +
                                 dir.filePath(QString::fromStdString(name)).toStdString() +
                                 "' > /dev/null 2>&1";
        ASSERT_EQ(std::system(make.c_str()), 0) << make;
        ASSERT_NE(std::setlocale(LC_PAPER, name.c_str()), nullptr) << name;
        EXPECT_EQ(qt::SystemPaperSize().id(), expected) << name;
    }
    std::setlocale(LC_PAPER, "C");
    EXPECT_EQ(qt::SystemPaperSize().id(), QPageSize::Letter) << "the C locale names no paper";
    std::setlocale(LC_PAPER, saved.c_str());
    qunsetenv("LOCPATH");
}

TEST(QtPrinter, APaperconfFileThatIsAPipeIsNotWaitedFor) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray pipe = QFile::encodeName(dir.filePath("papersize"));
    ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
    const PaperSetting setting("", pipe.constData());
    EXPECT_TRUE(qt::SystemPaperSize().isValid());  // and returns at once, with nothing read
}

}  // namespace
}  // namespace tw
