// The kept copy of a posted invoice: the page as printed, under the number it was printed and
// posted with, in "archive/", never over a file that is there, and said when it cannot be kept.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "datafiles/InvoiceDatabase.h"
#include "platform/fake/FakeHost.h"
#include "printing/InvoiceArchive.h"
#include "printing/InvoicePrinting.h"
#include "support/SampleInvoice.h"
#include "support/TempShop.h"

namespace {
// The folders (by inode) synced once "archive" stood in the working folder; a folder whose
// sync then fails with EIO.
std::set<ino_t> syncedFolders;
ino_t failingFolder = 0;
}  // namespace

extern "C" int fsync(int descriptor) {
    struct stat info {};
    if (::fstat(descriptor, &info) == 0 && S_ISDIR(info.st_mode) &&
        ::access("archive", F_OK) == 0) {
        syncedFolders.insert(info.st_ino);
        if (info.st_ino == failingFolder) {
            errno = EIO;
            return -1;
        }
    }
    return static_cast<int>(::syscall(SYS_fsync, descriptor));
}

namespace tw {
namespace {

using fake::FakeHost;
using fake::Message;
using fake::PrintSetupAnswer;
using test::TempShop;

class KeptCopy : public ::testing::Test {
protected:
    KeptCopy() {
        TempShop::WriteFile("win_f2.pas", "41\r\n");
        TempShop::WriteFile("win_f6.pas", "");
        ResetForNewInvoice(invoice);
        test::SampleInvoice()
            .Customer({"A100", "Acme Hardware", "", "12 Elm Street", "Springfield IL 62701"})
            .InvoiceDate("03/05/94")
            .Composed()
            .Subtotal("8.00")
            .GrandTotal("$ 8.00")
            .Items({{"1", "SAW", "Saw", "8.00", "0.00", "8.00", "END"}})
            .Into(invoice);
    }

    // `notKept`: the message that then says the copy could not be kept.
    void PrintAndPost(const std::string& notKept = "") {
        host.Answer(PrintSetupAnswer::Copies(1));
        host.Answer(Message("Post this invoice to Database?").Yes());
        if (!notKept.empty())
            host.Answer(Message(notKept).Ok());
        PrintInvoice(host, invoice, logo);
        invoice.Posted = false;  // the next call posts a new invoice of the same lines
    }

    TempShop shop;
    FakeHost host;
    CurrentInvoice invoice;
    Logo logo;
};

TEST_F(KeptCopy, TheShopFolderIsSyncedWhenTheArchiveFolderIsMade) {
    struct stat shopFolder {};
    ASSERT_EQ(::stat(".", &shopFolder), 0);
    syncedFolders.clear();
    PrintAndPost();
    ASSERT_TRUE(TempShop::Exists("archive/41.pdf"));
    EXPECT_TRUE(syncedFolders.contains(shopFolder.st_ino));
}

TEST_F(KeptCopy, AShopFolderThatCannotBeSyncedAfterTheArchiveFolderIsMadeIsSaid) {
    struct stat shopFolder {};
    ASSERT_EQ(::stat(".", &shopFolder), 0);
    failingFolder = shopFolder.st_ino;
    PrintAndPost(
        "Invoice 41 was posted, but its copy could not be kept.\rCannot sync the shop folder: "
        "Input/output error");
    failingFolder = 0;
    EXPECT_EQ(TempShop::ReadFile("win_f2.pas"), "42\r\n");
}

TEST_F(KeptCopy, PostingKeepsThePageAsPrintedUnderThePostedNumber) {
    PrintAndPost();
    ASSERT_EQ(host.PdfFiles().size(), 1u);
    const fake::PdfFileWritten& kept = host.PdfFiles()[0];
    EXPECT_EQ(kept.Path, "archive/41.pdf");
    EXPECT_EQ(kept.Kind, PdfFileKind::Kept);
    EXPECT_TRUE(kept.Written);
    ASSERT_EQ(kept.Document.Pages.size(), 1u);
    // Drawn after the number advanced, it still shows the number it was printed under.
    EXPECT_EQ(TempShop::ReadFile("win_f2.pas"), "42\r\n");
    EXPECT_EQ(kept.Document.Pages[0], host.Printed()[0].Pages[0]);
    EXPECT_THAT(host.Log(), ::testing::Contains("pdf-file kept path=archive/41.pdf"));
    EXPECT_THAT(host.Shown(), ::testing::Not(::testing::Contains(::testing::HasSubstr("copy"))));
    EXPECT_TRUE(TempShop::Exists("archive/41.pdf"));

    // The next invoice of the same lines is kept under its own number.
    PrintAndPost();
    ASSERT_EQ(host.PdfFiles().size(), 2u);
    EXPECT_EQ(host.PdfFiles()[1].Path, "archive/42.pdf");
    EXPECT_TRUE(TempShop::Exists("archive/41.pdf"));
    EXPECT_TRUE(TempShop::Exists("archive/42.pdf"));
}

TEST_F(KeptCopy, AStaleFileOfTheNumberIsLeftAsItIsAndTheUserIsTold) {
    std::filesystem::create_directory("archive");
    TempShop::WriteFile("archive/41.pdf", "an older copy");
    PrintAndPost(
        "Invoice 41 was posted, but its copy could not be kept.\rCannot write archive/41.pdf: "
        "File exists");
    EXPECT_EQ(TempShop::ReadFile("archive/41.pdf"), "an older copy");
    EXPECT_EQ(host.Log().back(),
              "message window warning ok caption=\"Invoice Copy\" text=\"Invoice 41 was posted, "
              "but its copy could not be kept.\\rCannot write archive/41.pdf: File exists\"");
    EXPECT_THAT(TempShop::ReadFile("win_f6.pas"), ::testing::StartsWith("*41\r\n"));
}

TEST_F(KeptCopy, ANumberThatIsNotAllDigitsGivesNoFileName) {
    for (const char* number : {"-7", "../41", "4 1", ""}) {
        TempShop::WriteFile("win_f2.pas", std::string(number) + "\r\n");
        const std::string text = "Invoice " + std::string(number) +
                                 " was posted, but its copy could not be kept.\rThe invoice "
                                 "number \"" +
                                 number + "\" is not a whole number, so it gives no file name.";
        PrintAndPost(text);
        EXPECT_EQ(KeptCopyName(number), "") << number;
    }
    EXPECT_TRUE(host.PdfFiles().empty());
    EXPECT_FALSE(TempShop::Exists("archive/41.pdf"));
    EXPECT_EQ(KeptCopyName("0041"), "archive/0041.pdf");
}

TEST_F(KeptCopy, AnArchiveThatIsNoFolderIsRefused) {
    std::filesystem::create_directory_symlink("/tmp", "archive");
    PrintAndPost(
        "Invoice 41 was posted, but its copy could not be kept.\rarchive is not a folder.");
    EXPECT_TRUE(host.PdfFiles().empty());
}

TEST_F(KeptCopy, DeletingTheInvoicesLeavesTheKeptCopies) {
    PrintAndPost();
    ClearInvoiceDatabase(host);
    EXPECT_EQ(TempShop::ReadFile("win_f6.pas"), "");
    EXPECT_TRUE(TempShop::Exists("archive/41.pdf"));
}

}  // namespace
}  // namespace tw
