// "Print": print setup, the Printing box, one document per copy, then the offer to post,
// and posting itself, checked through the scripted host and the files it leaves behind.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datafiles/PostInvoice.h"
#include "datafiles/RuntimeErrorStop.h"
#include "page/InvoicePage.h"
#include "platform/fake/FakeHost.h"
#include "platform/fake/RecordingSurface.h"
#include "printing/InvoicePrinting.h"
#include "report/Report.h"
#include "support/RightJustified.h"
#include "support/SampleInvoice.h"
#include "support/TempShop.h"

namespace tw {
namespace {

using Lines = std::vector<std::string>;
using fake::FakeHost;
using fake::Message;
using fake::PrintSetupAnswer;
using fake::ProgramEnded;
using test::TempShop;

// The question as the host's log has it, for comparing with log entries; the scripted answers take
// the bare message text instead.
const std::string PostQuestion =
    "message window question yes-no caption=\"?\" text=\"Post this invoice to Database?\"";

// An invoice without items, so just five header lines, the last two blank. It is in the database
// before each test, which lets a comparison of the whole file tell appending from rewriting.
const std::string EarlierRecord = "*40\r\nB200\r\n03/01/94\r\n\r\n\r\n";

// The stop box after `step` failed on a missing file.
fake::MessageAnswer MissingFileStop(FileStep step) {
    // The step's code goes into the text of the box, so the scripted answer names the operation
    // that failed as well as error 2, the code the program then ends with.
    const FileStepCode code = CodeOfFileStep(step);
    return Message(RuntimeErrorText(2, code)).Ok();
}

constexpr auto Right = test::RightJustified;

// Each copy is a complete document of one page, so n copies give 4n entries, and none at all for
// 0.
Lines CopiesLog(int documents) {
    Lines log;
    for (int i = 0; i < documents; ++i) {
        log.insert(log.end(), {"document-start", "page-start", "page-end", "document-end"});
    }
    return log;
}

// Joins pieces of an expected log. The first operand is taken by value, so constants such as
// DrawnCopy are left unchanged when they stand on the left.
Lines operator+(Lines first, const Lines& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

class Printing : public ::testing::Test {
protected:
    Printing() {
        TempShop::WriteFile("win_f2.pas", "41\r\n");
        TempShop::WriteFile("win_f6.pas", EarlierRecord);
        // The reset has to come before the sample is filled in, because it starts a new entry.
        ResetForNewInvoice(invoice);
        test::SampleInvoice()
            .Customer({"A100", "Acme Hardware", "", "12 Elm Street", "Springfield IL 62701"})
            .InvoiceDate("03/05/94")
            .OrderDate("03/01/94")
            .PurchaseOrder("PO-778")
            .Composed()
            .Totals("13.00", "0.41", "$ 13.41")
            .Items({{"2", "BOLT", "Hex bolt 1/4 in", "2.50", "0.41", "5.00", ""},
                    {"1", "SAW", "Saw", "8.00", "0.00", "8.00", "END"}})
            .Into(invoice);
        invoice.LogoVisible = true;  // as when the entry has ended
    }

    // Compares with the constructor's contents, so it suits only tests that have not written other
    // text to these two files.
    void ExpectFilesUntouched() {
        EXPECT_EQ(TempShop::ReadFile("win_f2.pas"), "41\r\n");
        EXPECT_EQ(TempShop::ReadFile("win_f6.pas"), EarlierRecord);
    }

    // The page as the window would draw it now.
    Lines PageAsDrawn() {
        // Builds the expected page from the entry alone. The number and the Posted flag are
        // deliberately not copied, so the number comes from "win_f2.pas" again; call this before a
        // posting advances the file, or the page shows 42 instead of 41. A field newly drawn on
        // the page must be copied here too. The separate host keeps this drawing out of the log
        // under test.
        fake::RecordingSurface surface;
        FakeHost quiet;
        CurrentInvoice copy;
        copy.Customer = invoice.Customer;
        copy.InvoiceDateText = invoice.InvoiceDateText;
        copy.OrderDateText = invoice.OrderDateText;
        copy.PurchaseOrderText = invoice.PurchaseOrderText;
        copy.HeaderPresent = invoice.HeaderPresent;
        copy.ItemsPresent = invoice.ItemsPresent;
        copy.LogoVisible = invoice.LogoVisible;
        copy.Amounts = invoice.Amounts;
        copy.Items = invoice.Items;
        DrawCurrentInvoicePage(surface, copy, logo, quiet);
        return surface.Ops();
    }

    TempShop shop;
    FakeHost host;
    CurrentInvoice invoice;
    Logo logo;
};

TEST_F(Printing, CancelInPrintSetupPrintsNothingAndAsksNothing) {
    host.Answer(PrintSetupAnswer::Cancel());
    PrintInvoice(host, invoice, logo);
    // The log holds the print setup and nothing else: no Printing box, no wait cursor and no beep.
    EXPECT_EQ(host.Log(), Lines{"print-setup owner=window cancel"});
    EXPECT_THAT(host.Printed(), ::testing::IsEmpty());
    ExpectFilesUntouched();
}

TEST_F(Printing, ThreeCopiesGiveThreeOnePageDocumentsThenOneQuestion) {
    // Four pixels of four bytes each fill the 16 bytes. Drawn from 20,-25, the logo of 2 by 2
    // units ends at 22,-27, since y falls towards the foot of the page.
    logo.LogoBitmap = Bitmap{2, 2, 32, 8, {}, std::vector<std::uint8_t>(16)};
    logo.LogoWidth = 2;
    logo.LogoHeight = 2;
    host.Answer(PrintSetupAnswer::Copies(3));
    host.Answer(Message("Post this invoice to Database?").No());
    PrintInvoice(host, invoice, logo);

    // The printer is released, the cursor restored and the Printing box destroyed before the beep
    // and the question, so the user is never asked while that box is still up.
    const Lines expectedLog =
        Lines{"print-setup owner=window copies=3", "modeless PRINT1 owner=window", "cursor wait"} +
        CopiesLog(3) +
        Lines{"printer-released", "cursor arrow", "modeless-destroyed PRINT1", "beep",
              PostQuestion};
    EXPECT_EQ(host.Log(), expectedLog);
    // Neither printing nor a refused posting asks the window to repaint.
    EXPECT_EQ(host.Invalidations(), 0);
    const Lines page = PageAsDrawn();
    EXPECT_THAT(page, ::testing::Contains("bitmap 20,-25,22,-27 2x2"));
    ASSERT_EQ(host.Printed().size(), 3u);
    for (const fake::PrintedDocument& document : host.Printed()) {
        ASSERT_EQ(document.Pages.size(), 1u);
        EXPECT_EQ(document.Name, "Invoice 41");  // the number on the page
        EXPECT_EQ(document.Pages[0], page);      // the window's page, logo and number included
    }
    ExpectFilesUntouched();  // No leaves both files as they were
    EXPECT_EQ(invoice.InvoiceNumberText, "41");
}

// The number names the print job, so it is read before the print dialog opens: without it
// nothing is asked and nothing printed.
TEST_F(Printing, PrintedPageReadsTheInvoiceNumberFileLikeTheWindow) {
    std::remove("win_f2.pas");
    host.Answer(MissingFileStop(FileStep::OpenForReading));
    // The fake host throws ProgramEnded where the program would end, so a normal return from
    // PrintInvoice has to be failed explicitly.
    try {
        PrintInvoice(host, invoice, logo);
        FAIL() << "printed without the invoice-number file";
    } catch (const ProgramEnded& ended) {
        EXPECT_EQ(ended.Code, 2);
    }
    EXPECT_THAT(host.Log(), ::testing::Not(::testing::Contains("page-end")));
    EXPECT_THAT(host.Printed(), ::testing::IsEmpty());
}

TEST_F(Printing, CopyCountBelowOnePrintsOneCopy) {
    // Without items no posting question comes, so the print setup is the only answer to script.
    invoice.ItemsPresent = false;
    host.Answer(PrintSetupAnswer::Copies(0));
    PrintInvoice(host, invoice, logo);
    EXPECT_EQ(host.Printed().size(), 1u);
}

TEST_F(Printing, WithoutItemsThePagePrintsAndNoQuestionFollows) {
    invoice.ItemsPresent = false;
    host.Answer(PrintSetupAnswer::Copies(1));
    PrintInvoice(host, invoice, logo);
    EXPECT_EQ(host.Printed().size(), 1u);
    // The question would be logged after the beep; the beep as last entry shows that none was
    // asked.
    EXPECT_EQ(host.Log().back(), "beep");
    ExpectFilesUntouched();
}

TEST_F(Printing, YesPostsUnderThePrintedNumberAndAdvancesIt) {
    host.Answer(PrintSetupAnswer::Copies(1));
    host.Answer(Message("Post this invoice to Database?").Yes());
    PrintInvoice(host, invoice, logo);

    EXPECT_EQ(TempShop::ReadFile("win_f2.pas"), "42\r\n");
    // After five header lines each item is one line of fixed columns, 165 characters before the
    // line end: quantity, code, description, price, amount, subtotal, tax, total and end mark.
    // Amount and subtotal come before the tax, unlike the order in which the sample lists an item.
    // Tax is the item's own, 0.41 for the bolts and 0.00 for the saw, while the subtotal 13.00 and
    // the total $ 13.41 are repeated on every line. Only the last item carries END.
    const std::string record =
        "*41\r\nA100\r\n03/05/94\r\n03/01/94\r\nPO-778\r\n" + Right("2", 15) + Right("BOLT", 15) +
        Right("Hex bolt 1/4 in", 55) + Right("2.50", 15) + Right("5.00", 15) + Right("13.00", 15) +
        Right("0.41", 15) + Right("$ 13.41", 15) + Right("", 5) + "\r\n" + Right("1", 15) +
        Right("SAW", 15) + Right("Saw", 55) + Right("8.00", 15) + Right("8.00", 15) +
        Right("13.00", 15) + Right("0.00", 15) + Right("$ 13.41", 15) + Right("END", 5) + "\r\n";
    EXPECT_EQ(TempShop::ReadFile("win_f6.pas"), EarlierRecord + record);
    EXPECT_EQ(host.Invalidations(), 0);
    EXPECT_TRUE(invoice.ItemsPresent);  // the invoice stays on screen
}

// "One more copy, please": a posted invoice prints again as it was posted, under its number,
// and is never offered for posting again; the next entry starts a new one.
TEST_F(Printing, APostedInvoicePrintsAgainUnderItsNumberAndIsNeverPostedAgain) {
    host.Answer(PrintSetupAnswer::Copies(1));
    host.Answer(Message("Post this invoice to Database?").Yes());
    PrintInvoice(host, invoice, logo);
    // Kept to show later that printing again leaves the database byte for byte as this first
    // posting made it.
    const std::string database = TempShop::ReadFile("win_f6.pas");
    ASSERT_THAT(database, ::testing::StartsWith(EarlierRecord + "*41\r\n"));
    ASSERT_EQ(host.Printed().size(), 1u);
    EXPECT_TRUE(invoice.Posted);

    // The window, repainted, still shows 41, though the file now holds the next number.
    fake::RecordingSurface window;
    DrawCurrentInvoicePage(window, invoice, logo, host);
    // A posted invoice has to draw the number it keeps; reading "win_f2.pas" again would put 42 on
    // the page.
    EXPECT_EQ(window.Ops(), host.Printed()[0].Pages[0]);

    // The log goes on growing across both prints, so its length here marks where the second one
    // begins.
    const std::size_t logged = host.Log().size();
    host.Answer(PrintSetupAnswer::Copies(2));
    PrintInvoice(host, invoice, logo);
    const Lines again(host.Log().begin() + std::ptrdiff_t(logged), host.Log().end());
    const Lines expectedAgain =
        Lines{"print-setup owner=window copies=2", "modeless PRINT1 owner=window", "cursor wait"} +
        CopiesLog(2) +
        Lines{"printer-released", "cursor arrow", "modeless-destroyed PRINT1", "beep"};
    EXPECT_EQ(again, expectedAgain) << "no posting question";
    // One document from the first print and two from the second; the loop compares those two, at 1
    // and 2, with the first.
    ASSERT_EQ(host.Printed().size(), 3u);
    for (std::size_t copy = 1; copy < 3; ++copy) {
        EXPECT_EQ(host.Printed()[copy].Name, "Invoice 41");
        EXPECT_EQ(host.Printed()[copy].Pages, host.Printed()[0].Pages);
    }
    // One invoice 41 in the database, one next number, one kept copy.
    EXPECT_EQ(TempShop::ReadFile("win_f6.pas"), database);
    EXPECT_EQ(TempShop::ReadFile("win_f2.pas"), "42\r\n");
    ASSERT_EQ(host.PdfFiles().size(), 1u);
    EXPECT_EQ(host.PdfFiles()[0].Path, "archive/41.pdf");
    EXPECT_FALSE(TempShop::Exists("archive/42.pdf"));

    // The next invoice is a new one, under the next number.
    ResetForNewInvoice(invoice);
    EXPECT_FALSE(invoice.Posted);
    invoice.HeaderPresent = true;
    DrawCurrentInvoicePage(window, invoice, logo, host);
    EXPECT_EQ(invoice.InvoiceNumberText, "42");
}

TEST_F(Printing, RecordWithoutItemsHasOnlyItsFiveHeaderLines) {
    // Emptying the list leaves ItemsPresent true, and that flag decides whether the question is
    // asked, so an invoice without a single item can still be posted. The empty purchase order
    // keeps its line, so the header has five lines in every record.
    invoice.Items = LineItemList();  // entry cancelled at the first quantity
    invoice.PurchaseOrderText = "";
    host.Answer(PrintSetupAnswer::Copies(1));
    host.Answer(Message("Post this invoice to Database?").Yes());
    PrintInvoice(host, invoice, logo);
    EXPECT_EQ(TempShop::ReadFile("win_f6.pas"),
              EarlierRecord + "*41\r\nA100\r\n03/05/94\r\n03/01/94\r\n\r\n");
    EXPECT_EQ(TempShop::ReadFile("win_f2.pas"), "42\r\n");
}

TEST_F(Printing, AtTheLargestInvoiceNumberNothingIsPostedAndTheUserIsTold) {
    // This is the largest signed 64-bit value, 2 to the 63rd less one, so there is no next number
    // to write. The page still prints; the posting stops before either file changes.
    TempShop::WriteFile("win_f2.pas", "9223372036854775807\r\n");
    host.Answer(PrintSetupAnswer::Copies(1));
    host.Answer(Message("Post this invoice to Database?").Yes());
    host.Answer(
        Message("The invoice number cannot go any higher.\rThe invoice was not posted.").Ok());
    PrintInvoice(host, invoice, logo);
    // The log shows the carriage return in its escaped form, a backslash and an r, where the
    // scripted message has the character itself.
    EXPECT_EQ(host.Log().back(),
              "message window stop ok caption=\"Invoice Number\" text=\"The invoice number "
              "cannot go any higher.\\rThe invoice was not posted.\"");
    EXPECT_EQ(TempShop::ReadFile("win_f2.pas"), "9223372036854775807\r\n");
    EXPECT_EQ(TempShop::ReadFile("win_f6.pas"), EarlierRecord);
}

TEST_F(Printing, MissingDatabaseStopsAfterTheNumberWasAdvanced) {
    std::remove("win_f6.pas");
    // PostInvoice is called directly, so the step of PrintInvoice that reads the number is skipped
    // and the number has to be supplied here.
    invoice.InvoiceNumberText = "41";
    host.Answer(MissingFileStop(FileStep::OpenForAppending));
    try {
        PostInvoice(host, invoice);
        FAIL() << "posted without the invoice database";
    } catch (const ProgramEnded& ended) {
        EXPECT_EQ(ended.Code, 2);
    }
    // Posting writes the next number before it opens the database. A stop between the two leaves
    // 41 without a record, and the next invoice gets 42.
    EXPECT_EQ(TempShop::ReadFile("win_f2.pas"), "42\r\n");
    EXPECT_FALSE(TempShop::Exists("win_f6.pas"));  // posting never creates the database
}

// Gives the log's form of the message, with its carriage return escaped; tests script the same
// text unescaped as the answer. The document's name is part of the text, so invoice and report
// each have their own message.
std::string PausedMessage(const std::string& document) {
    return "message window information ok caption=\"Printer Paused\" text=\"" +
           fake::Escaped("The printer is paused.\r" + document +
                         " will print when the printer is resumed.") +
           "\"";
}

TEST_F(Printing, APausedPrinterIsToldOnceEveryCopyIsTakenAndBeforeTheQuestion) {
    host.Answer(PrintSetupAnswer::Copies(2).Paused());
    host.Answer(Message("The printer is paused.\rInvoice 41 will print when the printer is "
                        "resumed.")
                    .Ok());
    host.Answer(Message("Post this invoice to Database?").Yes());
    PrintInvoice(host, invoice, logo);

    const Lines expectedLog =
        Lines{"print-setup owner=window copies=2", "modeless PRINT1 owner=window", "cursor wait"} +
        CopiesLog(2) +
        Lines{"printer-released",          "cursor arrow", "modeless-destroyed PRINT1", "beep",
              PausedMessage("Invoice 41"), PostQuestion};
    // Then the posting's own steps.
    ASSERT_GE(host.Log().size(), expectedLog.size());
    EXPECT_EQ(Lines(host.Log().begin(), host.Log().begin() + std::ptrdiff_t(expectedLog.size())),
              expectedLog);
    EXPECT_EQ(host.Printed().size(), 2u);
    EXPECT_EQ(TempShop::ReadFile("win_f2.pas"), "42\r\n") << "a held invoice is still posted";
}

TEST_F(Printing, APausedPrinterThatRefusesACopyGivesOnlyTheFailure) {
    // The printer is both paused and failing. The failure alone is reported, since a document that
    // was not accepted will not print when the printer is resumed.
    host.Answer(PrintSetupAnswer::Copies(1).Paused().FailsToComplete(1, "Not accepting jobs"));
    host.Answer(Message("Printing failed.\rNot accepting jobs").Ok());
    PrintInvoice(host, invoice, logo);
    EXPECT_THAT(host.Log(), ::testing::Not(::testing::Contains(PausedMessage("Invoice 41"))));
    ExpectFilesUntouched();
}

TEST_F(Printing, TheReportIsNamedAndAPausedPrinterIsToldAfterIt) {
    // The report reads the customer file, which the fixture does not write: one customer of five
    // lines, the last three blank.
    TempShop::WriteFile("win_f1.pas", "A100\r\nAcme Hardware\r\n\r\n\r\n\r\n");
    host.Answer(PrintSetupAnswer::Copies(1).Paused());
    host.Answer(Message("The printer is paused.\rInvoice report will print when the printer is "
                        "resumed.")
                    .Ok());
    PrintReport(host);
    ASSERT_EQ(host.Printed().size(), 1u);
    EXPECT_EQ(host.Printed()[0].Name, "Invoice report");
    ASSERT_FALSE(host.Log().empty());
    // The message is the last entry, so nothing is offered for posting after a report.
    EXPECT_EQ(host.Log().back(), PausedMessage("Invoice report"));
    ExpectFilesUntouched();
}

// A printer that fails: where, and what the log and the message then show.
struct PrintFailureCase {
    std::string Name;
    int Copies;
    PrintSetupAnswer::FailurePoint At;
    // Counted from 1, as in the message "at copy 2 of 3".
    int Document;
    // When empty, the message is its first line alone, with no carriage return after it.
    std::string Cause;
    Lines PrinterLog;  // from the first document-start to the failure
    std::string MessageText;
    // The copies before the failing one, so one less than Document: a failure at the second of
    // three leaves 1.
    std::size_t Printed;  // documents that reached the printer
};
void PrintTo(const PrintFailureCase& row, std::ostream* out) {
    *out << row.Name << " (" << row.Copies << " copies, fails at document " << row.Document << ")";
}

// Takes the files, the invoice and the host from Printing and adds only the parameter.
class PrintFailure : public Printing, public ::testing::WithParamInterface<PrintFailureCase> {};

TEST_P(PrintFailure, IsShownOnceThePrintingBoxHasGoneAndNothingIsOfferedForPosting) {
    const PrintFailureCase& c = GetParam();
    // The answer is changed in place by the calls below, so their results are not used. One point
    // of failure refuses the document before anything is drawn, the other fails it after its page
    // is complete.
    PrintSetupAnswer answer = PrintSetupAnswer::Copies(c.Copies);
    if (c.At == PrintSetupAnswer::FailurePoint::StartDocument)
        answer.RefusesDocument(c.Document, c.Cause);
    else
        answer.FailsToComplete(c.Document, c.Cause);
    host.Answer(answer);
    host.Answer(Message(c.MessageText).Ok());
    PrintInvoice(host, invoice, logo);

    // A failure goes through the same closing steps as a success, from the printer's release to
    // the beep; only then does the error box appear, in the place of the question.
    const Lines expectedLog =
        Lines{"print-setup owner=window copies=" + std::to_string(c.Copies),
              "modeless PRINT1 owner=window", "cursor wait"} +
        c.PrinterLog +
        Lines{"printer-released", "cursor arrow", "modeless-destroyed PRINT1", "beep",
              "message window stop ok caption=\"ERROR\" text=\"" + fake::Escaped(c.MessageText) +
                  "\""};
    EXPECT_EQ(host.Log(), expectedLog);
    EXPECT_EQ(host.Printed().size(), c.Printed);
    ExpectFilesUntouched();
}

// A copy whose page is complete but whose document has not ended; the entry for the failed end
// follows it.
const Lines DrawnCopy = {"document-start", "page-start", "page-end"};

// In the second case the first copy gives its four entries, the second is drawn and fails at its
// end, and the third never starts, so one document is printed. A single copy is reported without
// "at copy", and a document that cannot start logs no page.
INSTANTIATE_TEST_SUITE_P(
    Printing, PrintFailure,
    ::testing::Values(
        PrintFailureCase{"QueueRefusesTheOnlyCopy", 1, PrintSetupAnswer::FailurePoint::EndDocument,
                         1, "The printer shop did not take the document: Not accepting jobs.",
                         DrawnCopy + Lines{"document-end-failed"},
                         "Printing failed.\rThe printer shop did not take the document: Not "
                         "accepting jobs.",
                         0},
        PrintFailureCase{"DiskFullAtTheSecondOfThreeCopiesStopsThere", 3,
                         PrintSetupAnswer::FailurePoint::EndDocument, 2,
                         "Cannot write /home/u/print-2.pdf: No space left on device",
                         CopiesLog(1) + DrawnCopy + Lines{"document-end-failed"},
                         "Printing failed at copy 2 of 3.\rCannot write /home/u/print-2.pdf: No "
                         "space left on device",
                         1},
        PrintFailureCase{"DocumentThatCannotStartIsNotDrawn", 2,
                         PrintSetupAnswer::FailurePoint::StartDocument, 1, "",
                         Lines{"document-start-failed"}, "Printing failed at copy 1 of 2.", 0}),
    [](const ::testing::TestParamInfo<PrintFailureCase>& info) { return info.param.Name; });

}  // namespace
}  // namespace tw
