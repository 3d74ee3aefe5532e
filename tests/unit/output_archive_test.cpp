// The kept copy of a posted invoice: the page as printed, under the number it was printed and
// posted with, in "archive/", never over a file that is there, and said when it cannot be kept;
// a copy cut off under its scratch name finished or removed at the next start or posting.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "datafiles/InvoiceDatabase.h"
#include "platform/fake/FakeHost.h"
#include "printing/InvoiceArchive.h"
#include "printing/InvoicePrinting.h"
#include "printing/KeptCopyRecovery.h"
#include "support/SampleInvoice.h"
#include "support/SystemCallScript.h"
#include "support/TempShop.h"

namespace tw {
namespace {

using fake::FakeHost;
using fake::Message;
using fake::PrintSetupAnswer;
using test::CallSite;
using test::SystemCall;
using test::SystemCallScript;
using test::TempShop;

// A sync of a folder once "archive" stands in the working folder.
bool AFolderOnceTheArchiveStands(const CallSite& site) {
    // The relative path is looked up at the moment of the sync, so syncs made before the folder
    // exists do not count.
    return site.Folder && ::access("archive", F_OK) == 0;
}

bool Synced(const SystemCallScript& script, int syncs, ino_t folder) {
    // Folders are told apart by inode number, which the caller takes with stat. The syncs argument
    // is what Watch returned, and one matching call is enough.
    for (const CallSite& site : script.Taken(syncs))
        if (site.Inode == folder)
            return true;
    return false;
}

class KeptCopy : public ::testing::Test {
protected:
    // win_f2.pas holds the next invoice number and win_f6.pas the posted records, so a test starts
    // with 41 as the next number and a database that is there but empty. The members are built
    // before this body runs, so shop is in place when the files are written.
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
        // The answers are given beforehand because PrintInvoice asks its questions during the
        // call. With an empty notKept, no answer is prepared for a message about the copy.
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
    // The inode is taken before posting, to recognise the folder later. The name of a new folder
    // is kept in its parent, so syncing the new folder alone need not make that name last.
    struct stat shopFolder {};
    ASSERT_EQ(::stat(".", &shopFolder), 0);
    SystemCallScript script;
    const int syncs = script.Watch(SystemCall::Fsync, AFolderOnceTheArchiveStands);
    PrintAndPost();
    ASSERT_TRUE(TempShop::Exists("archive/41.pdf"));
    EXPECT_TRUE(Synced(script, syncs, shopFolder.st_ino));
}

TEST_F(KeptCopy, AShopFolderThatCannotBeSyncedAfterTheArchiveFolderIsMadeIsSaid) {
    struct stat shopFolder {};
    ASSERT_EQ(::stat(".", &shopFolder), 0);
    SystemCallScript script;
    // Fails just the sync of the shop folder, and just once "archive" exists, so other syncs are
    // not answered with the error. EIO is what gives the message its "Input/output error".
    script.AnswerAlways(
        SystemCall::Fsync,
        [&](const CallSite& site) {
            return AFolderOnceTheArchiveStands(site) && site.Inode == shopFolder.st_ino;
        },
        -EIO);
    PrintAndPost(
        "Invoice 41 was posted, but its copy could not be kept.\rCannot sync the shop folder: "
        "Input/output error");
    script.Clear();
    // The number has still moved on: a copy that cannot be kept does not undo the posting.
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
    // Comparing with the page the host printed, rather than with a text written here, ties the
    // copy to what went to the printer.
    EXPECT_EQ(kept.Document.Pages[0], host.Printed()[0].Pages[0]);
    EXPECT_THAT(host.Log(), ::testing::Contains("pdf-file kept path=archive/41.pdf"));
    EXPECT_THAT(host.Shown(), ::testing::Not(::testing::Contains(::testing::HasSubstr("copy"))));
    EXPECT_TRUE(TempShop::Exists("archive/41.pdf"));

    // The next invoice of the same lines is kept under its own number.
    PrintAndPost();
    // PrintAndPost clears Posted and the first posting left 42 as the next number, so the same
    // lines give a second file beside the first.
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
    // The warning is the last entry of the log. The record of 41 checked below stands although its
    // copy was refused.
    EXPECT_EQ(host.Log().back(),
              "message window warning ok caption=\"Invoice Copy\" text=\"Invoice 41 was posted, "
              "but its copy could not be kept.\\rCannot write archive/41.pdf: File exists\"");
    EXPECT_THAT(TempShop::ReadFile("win_f6.pas"), ::testing::StartsWith("*41\r\n"));
}

TEST_F(KeptCopy, ANumberThatIsNotAllDigitsGivesNoFileName) {
    // The number becomes a file name only when it is digits throughout. Used as it is, "../41"
    // would lead out of the archive folder and an empty number would leave just ".pdf". The
    // message still says that the invoice was posted.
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
    // Leading zeros stay, as the number is used as text and not as a value.
    EXPECT_EQ(KeptCopyName("0041"), "archive/0041.pdf");
}

TEST_F(KeptCopy, BlanksAroundTheNextNumberAreNoPartOfIt) {
    // The blank before the line end is dropped wherever the number goes: the print job, the page,
    // the record, the file name and the next number, written back as 1004.
    TempShop::WriteFile("win_f2.pas", "1003 \r\n");
    PrintAndPost();
    ASSERT_EQ(host.Printed().size(), 1u);
    EXPECT_EQ(host.Printed()[0].Name, "Invoice 1003");
    EXPECT_THAT(host.Printed()[0].Pages[0], ::testing::Contains(::testing::HasSubstr("\"1003\"")));
    EXPECT_THAT(TempShop::ReadFile("win_f6.pas"), ::testing::StartsWith("*1003\r\n"));
    EXPECT_TRUE(TempShop::Exists("archive/1003.pdf"));
    EXPECT_EQ(TempShop::ReadFile("win_f2.pas"), "1004\r\n");
}

TEST_F(KeptCopy, AnArchiveThatIsNoFolderIsRefused) {
    // A link is refused even though it leads to a folder that exists, so no copy ends up outside
    // the shop folder through it. The refusal comes before a PDF file is written.
    std::filesystem::create_directory_symlink("/tmp", "archive");
    PrintAndPost(
        "Invoice 41 was posted, but its copy could not be kept.\rarchive is not a folder.");
    EXPECT_TRUE(host.PdfFiles().empty());
}

// A host that can write no PDF file at all, as the books modes' host without a drawing of pages.
class NoPdfHost : public FakeHost {
public:
    // Null stands for a host without a printer for PDF files. PrintInvoice has to take it as an
    // answer and still finish the posting.
    std::unique_ptr<Printer> PdfFile(std::string_view, PdfFileKind, std::string_view) override {
        return nullptr;
    }
};

TEST_F(KeptCopy, AHostThatWritesNoPdfFileLeavesTheInvoicePostedAndSaysTheCopyWasNotKept) {
    NoPdfHost noPdf;
    // Prepared here because PrintAndPost works with the fixture's own host.
    noPdf.Answer(PrintSetupAnswer::Copies(1));
    noPdf.Answer(Message("Post this invoice to Database?").Yes());
    noPdf.Answer(Message("Invoice 41 was posted, but its copy could not be kept.\rNo PDF file "
                         "can be written here.")
                     .Ok());
    PrintInvoice(noPdf, invoice, logo);
    // No answer left over means that each question, the warning included, was asked.
    EXPECT_TRUE(noPdf.Unused().empty());
    EXPECT_EQ(TempShop::ReadFile("win_f2.pas"), "42\r\n");
    EXPECT_THAT(TempShop::ReadFile("win_f6.pas"), ::testing::StartsWith("*41\r\n"));
    EXPECT_FALSE(TempShop::Exists("archive/41.pdf"));
}

TEST_F(KeptCopy, DeletingTheInvoicesLeavesTheKeptCopies) {
    PrintAndPost();
    // Empties the database file and leaves the archive folder alone, so the copies outlive their
    // records.
    ClearInvoiceDatabase(host);
    EXPECT_EQ(TempShop::ReadFile("win_f6.pas"), "");
    EXPECT_TRUE(TempShop::Exists("archive/41.pdf"));
}

// A PDF of the form Qt writes: its header, one object, the cross-reference table and its end.
std::string WholePdf(std::string_view body = "sample") {
    std::string pdf = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";
    // Each offset is the size so far, taken just before the part it points to is added. With the
    // default body the object starts at byte 15 and the table at 52, so 52 is written after
    // startxref. IsWholePdfFile refuses a file where that number is wrong.
    const std::size_t object = pdf.size();
    pdf += "1 0 obj\n<< /Title (" + std::string(body) + ") >>\nendobj\n";
    const std::size_t table = pdf.size();
    char entry[32];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", object);
    pdf += "xref\n0 2\n0000000000 65535 f \n" + std::string(entry);
    pdf += "trailer\n<< /Size 2 /Info 1 0 R >>\nstartxref\n" + std::to_string(table) + "\n%%EOF\n";
    return pdf;
}

TEST(KeptCopyScratchName, TheNamesAKeptCopyIsWrittenUnderGiveItsNumber) {
    // Three forms count: ".new-" with digits, the same with ".partial", and one with six more
    // characters between the two. Three characters there, as in "abc", another ending, or a number
    // that is not all digits gives nullopt.
    for (const char* name :
         {"41.pdf.new-123", "41.pdf.new-123.partial", "41.pdf.new-9.Ab3xY_.partial"})
        EXPECT_EQ(ScratchCopyNumber(name), std::optional<std::string>("41")) << name;
    EXPECT_EQ(ScratchCopyNumber("0041.pdf.new-7"), std::optional<std::string>("0041"));
    for (const char* name : {"41.pdf", "41.pdf.partial", "41.pdf.new-", "41.pdf.new-12x",
                             "41.pdf.new-1.partialx", "41.pdf.new-1.abc.partial", "x41.pdf.new-1",
                             ".pdf.new-1", "41.txt.new-1", "Invoice 41.pdf.new-1", "notes.txt"})
        EXPECT_EQ(ScratchCopyNumber(name), std::nullopt) << name;
}

TEST(KeptCopyScratchName, OnlyAPdfWrittenToItsEndIsWhole) {
    TempShop shop;
    const std::string pdf = WholePdf();
    TempShop::WriteFile("whole.pdf", pdf);
    EXPECT_TRUE(IsWholePdfFile("whole.pdf"));
    TempShop::WriteFile("blanks.pdf", pdf + "\r\n  \n");
    EXPECT_TRUE(IsWholePdfFile("blanks.pdf"));
    // Cut off anywhere before its last line end, as a kill inside a write leaves it, it is
    // never taken for whole.
    for (std::size_t length = 0; length < pdf.rfind("%%EOF") + 5; ++length) {
        TempShop::WriteFile("cut.pdf", pdf.substr(0, length));
        EXPECT_FALSE(IsWholePdfFile("cut.pdf")) << length;
    }
    std::string wrongOffset = pdf;
    // The ten characters of "startxref" and its line end are passed over and the first digit after
    // them is changed, so 52 becomes 12, which points into the header instead of to the table.
    wrongOffset.replace(wrongOffset.rfind("startxref\n") + 10, 1, "1");
    TempShop::WriteFile("offset.pdf", wrongOffset);
    EXPECT_FALSE(IsWholePdfFile("offset.pdf"));
    // This text has the right ending, but neither the PDF header nor a table at its offset.
    TempShop::WriteFile("text.pdf", "not a pdf\nstartxref\n0\n%%EOF\n");
    EXPECT_FALSE(IsWholePdfFile("text.pdf"));
    // The link leads to a whole PDF, so it is refused for being a link.
    std::filesystem::create_symlink("whole.pdf", "link.pdf");
    EXPECT_FALSE(IsWholePdfFile("link.pdf"));
}

// What a posting cut off left in "archive/" beside the records of "win_f6.pas", and what the
// next start or posting makes of it.
struct LeftBehindCase {
    const char* Name;
    std::vector<std::pair<std::string, std::string>> Archive;  // name in archive/, contents
    // Must be listed in name order, because it is compared with a sorted list.
    std::vector<std::pair<std::string, std::string>> After;    // all that archive/ then holds
};

void PrintTo(const LeftBehindCase& c, std::ostream* out) {
    *out << c.Name;
}

// The two contents differ so that a test can tell which of two files ended up as the copy.
const std::string Whole = WholePdf("41");
const std::string Other = WholePdf("other");

class KeptCopyLeftBehind : public ::testing::TestWithParam<LeftBehindCase> {
protected:
    TempShop shop;
    FakeHost host;
};

TEST_P(KeptCopyLeftBehind, IsFinishedWhenWholeAndPostedElseRemoved) {
    // Each record begins with a star and its number, so 40 and 41 count as posted and 42 does not.
    TempShop::WriteFile("win_f6.pas", "*40\r\nA\r\n\r\n\r\n\r\n*41\r\nA\r\n\r\n\r\n\r\n");
    std::filesystem::create_directory("archive");
    for (const auto& [name, bytes] : GetParam().Archive)
        TempShop::WriteFile("archive/" + name, bytes);
    struct stat folder {};
    ASSERT_EQ(::stat("archive", &folder), 0);
    SystemCallScript script;
    const int syncs = script.Watch(SystemCall::Fsync, AFolderOnceTheArchiveStands);

    FinishInterruptedKeptCopies(host);

    std::vector<std::pair<std::string, std::string>> held;
    // The iterator gives the entries in no fixed order, hence the sort before comparing.
    for (const auto& entry : std::filesystem::directory_iterator("archive"))
        held.emplace_back(entry.path().filename().string(),
                          TempShop::ReadFile(entry.path().string()));
    std::sort(held.begin(), held.end());
    EXPECT_EQ(held, GetParam().After);
    // Whatever was named or removed lasts: the folder was synced.
    EXPECT_EQ(Synced(script, syncs, folder.st_ino), GetParam().After != GetParam().Archive);
    EXPECT_TRUE(host.Shown().empty());
}

// Numbers are matched as text, so 041 does not match the record of 41. A copy already there wins
// over a scratch file, and of the two whole scratches the first by name becomes the copy; the
// loser is removed. The 40 bytes of the cut one end inside the object, before the table.
// "41.pdf.partial" is left although whole and posted, since it is not a scratch name.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeptCopyLeftBehind,
    ::testing::Values(
        LeftBehindCase{"WrittenNotNamed", {{"41.pdf.new-77", Whole}}, {{"41.pdf", Whole}}},
        LeftBehindCase{
            "WrittenNotRenamed", {{"41.pdf.new-77.partial", Whole}}, {{"41.pdf", Whole}}},
        LeftBehindCase{"WrittenBesideATakenScratch",
                       {{"41.pdf.new-77.q1W2e3.partial", Whole}},
                       {{"41.pdf", Whole}}},
        LeftBehindCase{"CutInsideAWrite", {{"41.pdf.new-77.partial", Whole.substr(0, 40)}}, {}},
        LeftBehindCase{"EmptyScratch", {{"41.pdf.new-77.partial", ""}}, {}},
        LeftBehindCase{"NotPosted", {{"42.pdf.new-77", Whole}}, {}},
        LeftBehindCase{"NumberedAlikeButNotTheSame", {{"041.pdf.new-77", Whole}}, {}},
        LeftBehindCase{"TheCopyIsThereAlready",
                       {{"41.pdf", Other}, {"41.pdf.new-77", Whole}},
                       {{"41.pdf", Other}}},
        LeftBehindCase{"TwoWholeScratchesOfOneNumber",
                       {{"41.pdf.new-77", Whole}, {"41.pdf.new-78.partial", Other}},
                       {{"41.pdf", Whole}}},
        LeftBehindCase{"EachOfTwoInvoices",
                       {{"40.pdf.new-7", Other}, {"41.pdf.new-8.partial", Whole}},
                       {{"40.pdf", Other}, {"41.pdf", Whole}}},
        LeftBehindCase{"NoScratchNameIsTouched",
                       {{"40.pdf", Other}, {"41.pdf.partial", Whole}, {"notes.txt", "mine"}},
                       {{"40.pdf", Other}, {"41.pdf.partial", Whole}, {"notes.txt", "mine"}}}));

TEST(KeptCopyLeftBehindNowhere, ALinkOrAShopWithoutDatabaseIsLeftAsItIs) {
    TempShop shop;
    FakeHost host;
    std::filesystem::create_directory("archive");
    TempShop::WriteFile("archive/41.pdf.new-7", Whole);
    // No database: nothing tells whether 41 was posted.
    FinishInterruptedKeptCopies(host);
    EXPECT_TRUE(TempShop::Exists("archive/41.pdf.new-7"));
    // A link of a scratch name is removed, never followed, and what it leads to stays.
    TempShop::WriteFile("win_f6.pas", "*41\r\nA\r\n\r\n\r\n\r\n");
    TempShop::WriteFile("elsewhere.pdf", Whole);
    // create_symlink fails where the name is taken, so the plain file goes first. The target is
    // relative to the archive folder, hence the "../". Number 41 is posted and the target is a
    // whole PDF, so if the link were followed, 41.pdf would appear.
    std::filesystem::remove("archive/41.pdf.new-7");
    std::filesystem::create_symlink("../elsewhere.pdf", "archive/41.pdf.new-7");
    FinishInterruptedKeptCopies(host);
    EXPECT_FALSE(TempShop::Exists("archive/41.pdf.new-7"));
    EXPECT_FALSE(TempShop::Exists("archive/41.pdf"));
    EXPECT_EQ(TempShop::ReadFile("elsewhere.pdf"), Whole);
}

TEST_F(KeptCopy, PostingFinishesACopyAnEarlierPostingWasCutOffIn) {
    // Replaces the empty database of the fixture: 40 is posted, 39 is not. The one posting of 41
    // therefore finishes the first scratch, removes the second and keeps its own copy.
    TempShop::WriteFile("win_f6.pas", "*40\r\nA\r\n\r\n\r\n\r\n");
    std::filesystem::create_directory("archive");
    TempShop::WriteFile("archive/40.pdf.new-5.partial", Whole);
    TempShop::WriteFile("archive/39.pdf.new-5.partial", Whole);
    PrintAndPost();
    EXPECT_EQ(TempShop::ReadFile("archive/40.pdf"), Whole);
    EXPECT_TRUE(TempShop::Exists("archive/41.pdf"));
    EXPECT_FALSE(TempShop::Exists("archive/40.pdf.new-5.partial"));
    EXPECT_FALSE(TempShop::Exists("archive/39.pdf.new-5.partial"));
}

}  // namespace
}  // namespace tw
