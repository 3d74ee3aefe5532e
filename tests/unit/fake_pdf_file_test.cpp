// The test host's PDF file: its pages' operations written out as lines at the end of the
// document, a kept copy never over anything (a dangling link included), and a file that cannot
// be written failed with the system's words, as the program's own PDF file says them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/fake/FakeHost.h"
#include "support/ErrorPrinting.h"
#include "support/TempShop.h"

namespace tw::fake {
namespace {

using test::TempShop;

TEST(FakePdfFile, WritesItsPagesOrSaysWhyNot) {
    struct Case {
        const char* Path;
        PdfFileKind Kind;
        const char* Before;  // the file there before, or nullptr; "->" starts a link's target
        const char* Error;   // nullptr when the file is written
    };
    const Case cases[] = {
        {"copy.pdf", PdfFileKind::Copy, nullptr, nullptr},
        {"copy.pdf", PdfFileKind::Copy, "an older copy, longer than the new one", nullptr},
        {"kept.pdf", PdfFileKind::Kept, nullptr, nullptr},
        {"kept.pdf", PdfFileKind::Kept, "an older copy", "Cannot write kept.pdf: File exists"},
        {"kept.pdf", PdfFileKind::Kept, "->nowhere", "Cannot write kept.pdf: File exists"},
        {"missing/copy.pdf", PdfFileKind::Copy, nullptr,
         "Cannot write missing/copy.pdf: No such file or directory"},
        {"/dev/full", PdfFileKind::Copy, nullptr,
         "Cannot write /dev/full: No space left on device"},
    };
    for (const Case& c : cases) {
        TempShop shop;
        const std::string before = c.Before == nullptr ? "" : c.Before;
        if (before.starts_with("->"))
            ASSERT_EQ(::symlink(before.substr(2).c_str(), c.Path), 0);
        else if (!before.empty())
            TempShop::WriteFile(c.Path, before);
        FakeHost host;
        std::unique_ptr<Printer> file = host.PdfFile(c.Path, c.Kind, "Invoice 41");
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->StartDocument(), std::nullopt) << c.Path;
        file->StartPage();
        file->PageSurface().DrawLine({10, 20}, {300, 20});
        file->PageSurface().DrawText(10, 40, "Invoice 41");
        file->EndPage();
        const std::optional<Failure> failed = file->EndDocument();

        ASSERT_EQ(host.PdfFiles().size(), 1u);
        const PdfFileWritten& written = host.PdfFiles()[0];
        ASSERT_EQ(written.Document.Pages.size(), 1u);
        EXPECT_EQ(written.Document.Pages[0].size(), 2u) << c.Path;
        EXPECT_EQ(written.Written, c.Error == nullptr) << c.Path << " " << before;
        EXPECT_EQ(failed, c.Error == nullptr ? std::nullopt : std::optional(Failure{c.Error}))
            << c.Path << " " << before;
        EXPECT_EQ(host.Log().back(), c.Error == nullptr ? "pdf-file-written" : "pdf-file-failed");
        if (c.Error == nullptr) {
            std::string lines = "page\n";
            for (const std::string& op : written.Document.Pages[0]) lines += op + "\n";
            EXPECT_EQ(TempShop::ReadFile(c.Path), lines) << c.Path << " " << before;
        } else if (before.starts_with("->")) {
            EXPECT_FALSE(std::filesystem::exists(before.substr(2))) << "the link was followed";
        } else if (!before.empty()) {
            EXPECT_EQ(TempShop::ReadFile(c.Path), before);
        }
    }
}

}  // namespace
}  // namespace tw::fake
