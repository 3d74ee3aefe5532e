// Unpaid Invoices and Statement from the window: their prompts (the date offered as today, the
// account on screen offered), the print of the figures as of the date typed, and nothing
// printed or written when a prompt is cancelled; on a shop without a journal the opening is
// asked first and kept, so it is asked once.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "report/Statement.h"
#include "report/UnpaidInvoices.h"
#include "support/ReceivablesShop.h"
#include "support/ReportFixtures.h"

namespace tw::test {
namespace {

using fake::PrintSetupAnswer;

// Every text line of every page printed, in order.
std::vector<std::string> PrintedLines(const fake::FakeHost& host) {
    std::vector<std::string> lines;
    for (const fake::PrintedDocument& document : host.Printed()) {
        for (const auto& page : document.Pages) {
            for (const std::string& line : TextLines(page)) lines.push_back(line);
        }
    }
    return lines;
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

using PrintedDocuments = ReceivablesShop;

TEST_F(PrintedDocuments, UnpaidInvoicesPrintAsOfTheDateTypedAndWriteNothing) {
    const std::vector<std::string> expected = Script(
        host, {DatePrompt("UNPAID  INVOICES", "Unpaid Invoices as of:", Type("2006-01-20"))});
    host.Answer(PrintSetupAnswer::Copies(1));
    RunUnpaidInvoices(host);
    EXPECT_EQ(Transcript(host), expected);
    ASSERT_EQ(host.Printed().size(), 1u);
    EXPECT_EQ(host.Printed()[0].Name, "Unpaid invoices");
    const std::vector<std::string> lines = PrintedLines(host);
    EXPECT_TRUE(Has(lines, "620=As of 01/20/06"));
    EXPECT_TRUE(Has(lines,
                    "40=1001 115=11/01/05 200=12/01/05 330=50 420=500.00 520=0.00 "
                    "620=500.00"));
    EXPECT_TRUE(Has(lines, "40=    Company: 140=Bolt Bros"));
    EXPECT_TRUE(Has(lines, "115=2 accounts, 3 invoices 420=1,334.00 520=0.00 620=1,334.00"));
    EXPECT_EQ(Appended(), "");
}

TEST_F(PrintedDocuments, AStatementOffersTheAccountOnScreenAndPrintsItsBillTo) {
    const std::vector<std::string> expected =
        Script(host, {AccountPrompt("STATEMENT", "B200", Keep()),
                      DatePrompt("STATEMENT", "Statement as of:", Keep())});
    host.Answer(PrintSetupAnswer::Copies(1));
    RunStatement(host, invoice);
    EXPECT_EQ(Transcript(host), expected);
    ASSERT_EQ(host.Printed().size(), 1u);
    EXPECT_EQ(host.Printed()[0].Name, "Statement B200");
    const std::vector<std::string> lines = PrintedLines(host);
    EXPECT_TRUE(Has(lines, "40=Bolt Bros"));
    EXPECT_TRUE(Has(lines, "40=2 Side Rd"));
    EXPECT_TRUE(Has(lines, "510=Account Number: 515=B200"));
    EXPECT_TRUE(Has(lines,
                    "40=1003 115=12/01/05 200=12/31/05 330=0 420=100.00 520=0.00 "
                    "620=100.00"));
    EXPECT_TRUE(Has(lines, "40=4 115=12/01/05 200=posting 275=invoice 1003 620=100.00"));
    EXPECT_EQ(Appended(), "");
}

TEST_F(PrintedDocuments, ACancelledPromptPrintsNothing) {
    for (const Steps& steps :
         {Steps{DatePrompt("UNPAID  INVOICES", "Unpaid Invoices as of:", Cancel())},
          Steps{AccountPrompt("STATEMENT", "B200", Cancel())},
          Steps{AccountPrompt("STATEMENT", "B200", Keep()),
                DatePrompt("STATEMENT", "Statement as of:", Cancel())}}) {
        const std::vector<std::string> expected = Script(host, steps);
        if (steps.front().Caption == "STATEMENT")
            RunStatement(host, invoice);
        else
            RunUnpaidInvoices(host);
        EXPECT_EQ(Transcript(host), expected);
        EXPECT_TRUE(host.Printed().empty());
        host.ClearLog();
    }
    EXPECT_EQ(Appended(), "");
}

// The first command of "Payments" on a shop with posted invoices and no journal asks how they
// count; a printed document keeps the answer as the journal's opening record once its last
// prompt is answered, and a cancelled one makes no journal.
TEST_F(PrintedDocuments, OnAShopWithoutAJournalTheOpeningIsAskedFirstAndKept) {
    std::filesystem::remove(JournalName);
    FixtureItem item;
    item.GrandTotal = "$ 40.00";
    TempShop::WriteFile("win_f6.pas", InvoiceRecord("1001", "A100", {item}, true, "12/01/05"));
    const Steps opening = {
        Closing("Invoices Posted So Far",
                "This shop has 1 posted invoice and no receivables journal yet.\r\r"
                "Say how they count, before anything is recorded:\r"
                "  open: each is still owed (nothing is hidden);\r"
                "  settled: each is paid;\r"
                "  a date YYYY-MM-DD: those dated up to it are paid, later ones open."),
        AskWith("UNPAID  INVOICES", "open, settled, or a date YYYY-MM-DD:", 10, "open", Keep())};

    Script(host,
           Join({opening, {DatePrompt("UNPAID  INVOICES", "Unpaid Invoices as of:", Cancel())}}));
    RunUnpaidInvoices(host);
    EXPECT_FALSE(TempShop::Exists(JournalName));
    EXPECT_TRUE(host.Printed().empty());

    host.ClearLog();
    const std::vector<std::string> expected = Script(
        host, Join({opening, {DatePrompt("UNPAID  INVOICES", "Unpaid Invoices as of:", Keep())}}));
    host.Answer(PrintSetupAnswer::Copies(1));
    RunUnpaidInvoices(host);
    EXPECT_EQ(Transcript(host), expected);
    EXPECT_EQ(TempShop::ReadFile(JournalName),
              Record({"#1", "opening", "2005-12-31", "", "0.00", "open", "1", "1001", "A100",
                      "12/01/05", "40.00", "open"}));
    EXPECT_TRUE(Has(PrintedLines(host),
                    "40=1001 115=12/01/05 200=12/31/05 330=0 420=40.00 "
                    "520=0.00 620=40.00"));
}

}  // namespace
}  // namespace tw::test
