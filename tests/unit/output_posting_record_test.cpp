// Posting once the shop keeps receivables: the posting record appended after the invoice's
// record, with the due date of the terms; the refusal of a number the journal holds; no
// journal made by posting; terms and due date on the page, printed and kept; and the record
// "Delete  Invoices" appends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/DeleteDialog.h"
#include "page/InvoicePage.h"
#include "platform/fake/FakeHost.h"
#include "platform/fake/RecordingSurface.h"
#include "printing/InvoicePrinting.h"
#include "resources/ControlIds.h"
#include "resources/DeleteTemplate.h"
#include "support/ReceivablesShop.h"
#include "support/SampleInvoice.h"

namespace tw::test {
namespace {

using fake::Message;
using fake::PrintSetupAnswer;

// Each test starts in a shop whose next number is 1005, whose invoice database is empty and whose
// receivables journal is absent, with one finished invoice for account A100. A test decides what
// kind of shop it is by writing the journal, the terms file or another number before it calls
// PrintAndPost; the files and the invoice's Posted flag then show what posting did.
class Posting : public ::testing::Test {
protected:
    void SetUp() override {
        TempShop::WriteFile("win_f2.pas", "1005\r\n");
        TempShop::WriteFile("win_f6.pas", "");
        // The fixed date is the date in the expected records, and the start of the due date when
        // the invoice's own date does not read.
        host.SetToday(2005, 12, 31);
        SampleInvoice()
            .Customer({"A100", "Acme Hardware", "", "12 Elm Street", "Springfield IL 62701"})
            .InvoiceDate("12/10/05")
            .OrderDate("12/01/05")
            .Composed()
            .Totals("13.00", "0.41", "$ 13.41")
            .Items({{"1", "SAW", "Saw", "13.00", "0.41", "13.00", "END"}})
            .Into(invoice);
    }

    // The answers are scripted in the order the program asks: print setup first, the question
    // after the page is out. A test that expects a further box scripts it itself.
    void PrintAndPost() {
        host.Answer(PrintSetupAnswer::Copies(1));
        host.Answer(Message("Post this invoice to Database?").Yes());
        PrintInvoice(host, invoice, logo);
    }

    // The texts of the page's terms lines, as the recording surface has them.
    static std::vector<std::string> TermsOps(const std::vector<std::string>& ops) {
        std::vector<std::string> found;
        for (const std::string& op : ops) {
            // The comma and the trailing space pin the match to a whole y coordinate, so both
            // label and value on the rows at -300 and -314 are found and a y such as -3000 is not.
            if (op.find(",-300 ") != std::string::npos || op.find(",-314 ") != std::string::npos)
                found.push_back(op);
        }
        return found;
    }

    TempShop shop;
    fake::FakeHost host;
    CurrentInvoice invoice;
    Logo logo;
};

struct PostingCase {
    const char* Name;
    std::string InvoiceDate;
    // The first line is the shop's own days; an account and its days follow as a pair of lines.
    // Without a value no file is written, and the expected terms are then 30 days.
    std::optional<std::string> Terms;  // "payment-terms.pas"
    std::string Due;                   // as the record has it
    std::string DueOnPage;
    std::string TermsOnPage;
};
void PrintTo(const PostingCase& row, std::ostream* out) {
    *out << row.Name;
}

// The due date is the start date plus the days: 10 December and 30 days pass the 21 left in
// December and end on 9 January; 15 days give 25 December, and 0 the same day. In the last row 31
// December and 30 days give 30 January.
const PostingCase PostingCases[] = {
    {"ShopTermsFromTheInvoiceDate", "12/10/05", std::nullopt, "2006-01-09", "01/09/06", "Net 30"},
    {"TheAccountsOwnTerms", "12/10/05", "30\r\nA100\r\n15\r\n", "2005-12-25", "12/25/05", "Net 15"},
    {"DueOnReceipt", "12/10/05", "0\r\n", "2005-12-10", "12/10/05", "Due on receipt"},
    // An invoice date that reads as no date: the posting date, today, plus the terms.
    {"FromThePostingDateWhenTheInvoiceDateDoesNotRead", "December 10th", std::nullopt, "2006-01-30",
     "01/30/06", "Net 30"},
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the one from Posting.
class PostingWithAJournal : public Posting, public ::testing::WithParamInterface<PostingCase> {};

TEST_P(PostingWithAJournal, AppendsThePostingRecordAndShowsTheTermsOnEveryCopy) {
    const PostingCase& row = GetParam();
    TempShop::WriteFile(JournalName, StandardJournal());
    if (row.Terms)
        TempShop::WriteFile("payment-terms.pas", *row.Terms);
    // The record takes this text as it stands, even "December 10th"; only the due date depends on
    // whether it reads as a date.
    invoice.InvoiceDateText = row.InvoiceDate;
    PrintAndPost();
    ASSERT_TRUE(invoice.Posted);
    EXPECT_EQ(TempShop::ReadFile("win_f6.pas").substr(0, 7), "*1005\r\n");
    // Comparing the whole file shows that the earlier records stay byte for byte and that exactly
    // one record, the fifth, follows them.
    EXPECT_EQ(TempShop::ReadFile(JournalName),
              StandardJournal() + Record({"#5", "posting", "2005-12-31", "A100", "13.41", "1005",
                                          row.InvoiceDate, row.Due}));
    // The page is drawn before the question is answered, so its terms are worked out before there
    // is a posting record, and the two must still agree. The journal has the due date as
    // 2006-01-09, the page as 01/09/06.
    const std::vector<std::string> terms = {"text 510,-300 \"Terms:\" room 175",
                                            "text 510,-314 \"Due Date:\" room 175",
                                            "text 515,-300 \"" + row.TermsOnPage + "\" room 110",
                                            "text 515,-314 \"" + row.DueOnPage + "\" room 110"};
    ASSERT_EQ(host.Printed().size(), 1u);
    EXPECT_EQ(TermsOps(host.Printed()[0].Pages.at(0)), terms);
    // The window, repainted after posting, and so the kept copy, show the same.
    fake::RecordingSurface window;
    DrawCurrentInvoicePage(window, invoice, logo, host);
    EXPECT_EQ(TermsOps(window.Ops()), terms);
}

INSTANTIATE_TEST_SUITE_P(Terms, PostingWithAJournal, ::testing::ValuesIn(PostingCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Posting, WithoutAJournalPostsAsBeforeAndShowsNoTerms) {
    // A terms file alone changes nothing: it is the journal's presence that brings terms onto the
    // page.
    TempShop::WriteFile("payment-terms.pas", "15\r\n");
    PrintAndPost();
    EXPECT_TRUE(invoice.Posted);
    EXPECT_FALSE(TempShop::Exists(JournalName));
    ASSERT_EQ(host.Printed().size(), 1u);
    EXPECT_EQ(TermsOps(host.Printed()[0].Pages.at(0)), std::vector<std::string>{});
}

TEST_F(Posting, ANumberTheJournalHoldsIsRefusedNamingTheNumberFile) {
    TempShop::WriteFile("win_f2.pas", "1002\r\n");
    TempShop::WriteFile(JournalName, StandardJournal());
    host.Answer(PrintSetupAnswer::Copies(1));
    host.Answer(Message("Post this invoice to Database?").Yes());
    host.Answer(Message("Invoice number 1002 is already posted in the receivables journal.\r"
                        "Set the next invoice number in \"win_f2.pas\" above every number "
                        "posted.\r\rThe invoice was not posted.")
                    .Ok());
    PrintInvoice(host, invoice, logo);
    // The refusal comes before any write, so the number, the database and the journal all keep
    // their contents, although the page has already been printed.
    EXPECT_FALSE(invoice.Posted);
    EXPECT_EQ(TempShop::ReadFile("win_f2.pas"), "1002\r\n");
    EXPECT_EQ(TempShop::ReadFile("win_f6.pas"), "");
    EXPECT_EQ(TempShop::ReadFile(JournalName), StandardJournal());
}

// "Delete  Invoices" says so in the journal when there is one, and makes none otherwise.
TEST_F(Posting, DeleteInvoicesAppendsAClearedRecordOnlyToAJournal) {
    // Both passes share one shop and one host, so each rewrites the database the last one emptied
    // and removes any journal left over. In the first pass there is none to remove, and the failed
    // removal is ignored.
    for (const bool journal : {true, false}) {
        SCOPED_TRACE(journal ? "with a journal" : "without one");
        TempShop::WriteFile("win_f6.pas", "*1001\r\nA100\r\n\r\n\r\n\r\n");
        std::remove(JournalName);
        if (journal)
            TempShop::WriteFile(JournalName, StandardJournal());
        host.Answer(fake::DialogNamed(DeleteTemplateName).Press(DeleteInvoicesButtonId).Cancel());
        host.Answer(
            Message("Caution: Answering yes will\rerase all invoices in the database !").Yes());
        RunDelete(host);
        EXPECT_EQ(TempShop::ReadFile("win_f6.pas"), "");
        if (journal) {
            // A cleared record belongs to no account and no invoice: its account is empty, its
            // amount 0.00, and the invoice fields of a posting are left off.
            EXPECT_EQ(TempShop::ReadFile(JournalName),
                      StandardJournal() + Record({"#5", "cleared", "2005-12-31", "", "0.00"}));
        } else {
            EXPECT_FALSE(TempShop::Exists(JournalName));
        }
    }
}

}  // namespace
}  // namespace tw::test
