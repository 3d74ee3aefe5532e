// Apply Credit, Refund Credit, Void, Write Off and Enter Terms, and the opening question the
// first receivables command asks on a shop with posted invoices and no journal: what each
// prompt offers, the question that says what will be recorded, the bytes appended on Yes, and
// nothing at all on Cancel or No.
#include <gtest/gtest.h>

#include "datafiles/InvoiceDatabase.h"
#include "entry/ApplyCredit.h"
#include "entry/EnterTerms.h"
#include "entry/RecordPayment.h"
#include "entry/RefundCredit.h"
#include "entry/VoidRecord.h"
#include "entry/WriteOff.h"
#include "support/ReceivablesShop.h"
#include "support/SampleInvoice.h"

namespace tw::test {
namespace {

// Payment 5: 1,500.00 from A100 on 2005-12-20, none of it applied: all credit.
const std::string CreditPayment =
    Record({"#5", "payment", "2005-12-20", "A100", "1500.00", "check", "77", "0"});

// Names the command a row runs; the switch in the test turns it into the matching Run function,
// while the prompts and the expected record come from the row.
enum class Command { ApplyCredit, RefundCredit, Void, WriteOff, EnterTerms, RecordPayment };

struct CommandCase {
    const char* Name;
    Command Run;
    // The standard journal ends at record 4, so a record put here is #5 and the command's own
    // takes the next number: #6 after CreditPayment, #5 when this is empty.
    std::string Extra;  // records after the standard journal before the command
    Steps Session;
    std::string Appended;                // empty: nothing recorded
    std::optional<std::string> Terms{};  // "payment-terms.pas" afterwards; nothing: none
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CommandCase; a failure then prints the row's name instead of its bytes.
void PrintTo(const CommandCase& row, std::ostream* out) {
    *out << row.Name;
}

// Fixes the 15 that the amount prompts share, so that a row gives only what differs: the caption,
// the question, the text offered and the user's move.
Step Amount15(std::string caption, std::string prompt, std::string offered, PromptAction action) {
    return AskWith(std::move(caption), std::move(prompt), 15, std::move(offered),
                   std::move(action));
}
Step Short(std::string caption, std::string prompt, std::string offered, PromptAction action) {
    return AskWith(std::move(caption), std::move(prompt), 10, std::move(offered),
                   std::move(action));
}

// The proposal fills the invoices by due date: 500.00 for 1001 and 734.00 for 1002 make 1,234.00,
// and 1,500.00 less that leaves 266.00. Two rows share it, one taking it with Yes and one
// answering No to go invoice by invoice.
const std::string ApplyQuestion =
    "A100 has 1,500.00 credit and 1,234.00 open.\r\r"
    "Invoice 1001: 500.00\rInvoice 1002: 734.00\r\r"
    "Apply 1,234.00 to invoices 1001 to 1002, 266.00 left as credit?";

const CommandCase CommandCases[] = {
    {"ApplyCreditOldestDueFirst",
     Command::ApplyCredit,
     CreditPayment,
     {AccountPrompt("APPLY CREDIT", "B200", Type("A100")),
      Question("APPLY CREDIT", ApplyQuestion, Yes),
      Closing("Credit Applied", "Record 6: 1,234.00 of A100's credit applied.")},
     Record({"#6", "credit", "2005-12-31", "A100", "1234.00", "2", "1001", "500.00", "1002",
             "734.00"})},
    {"ApplyCreditInvoiceByInvoice",
     Command::ApplyCredit,
     CreditPayment,
     {AccountPrompt("APPLY CREDIT", "B200", Type("A100")),
      Question("APPLY CREDIT", ApplyQuestion, No),
      Short("APPLY CREDIT", "A100: 1,500.00 left. Invoice:", "1001", Type("1002")),
      Amount15("APPLY CREDIT", "A100: invoice 1002 open 734.00. Apply:", "734.00", Type("34")),
      Short("APPLY CREDIT", "A100: 1,466.00 left. Invoice:", "1001", Type("")),
      Question("APPLY CREDIT",
               "A100 has 1,500.00 credit and 1,234.00 open.\r\rInvoice 1002: 34.00\r\r"
               "Apply 34.00 to invoice 1002, 1,466.00 left as credit?",
               Yes),
      Closing("Credit Applied", "Record 6: 34.00 of A100's credit applied.")},
     Record({"#6", "credit", "2005-12-31", "A100", "34.00", "1", "1002", "34.00"})},
    {"ApplyCreditRefusedWithoutCredit",
     Command::ApplyCredit,
     "",
     {AccountPrompt("APPLY CREDIT", "B200", Type("A100")), Error("A100 has no credit to apply.")},
     ""},
    {"RefundPartOfTheCredit",
     Command::RefundCredit,
     CreditPayment,
     {AccountPrompt("REFUND CREDIT", "B200", Type("A100")),
      Amount15("REFUND CREDIT", "A100 has 1,500.00 credit. Refund:", "1500.00", Type("300")),
      DatePrompt("REFUND CREDIT", "A100: date paid back, YYYY-MM-DD:", Keep()),
      MethodPrompt("REFUND CREDIT", Type("t")), ReferencePrompt("REFUND CREDIT", Type("W-9")),
      Question("REFUND CREDIT",
               "Refund 300.00 of A100's credit on 2005-12-31 by transfer W-9, 1,200.00 left as "
               "credit?",
               Yes),
      Closing("Credit Refunded", "Refund 6 recorded: 300.00 to A100.")},
     Record({"#6", "refund", "2005-12-31", "A100", "300.00", "transfer", "W-9"})},
    {"RefundAboveTheCreditRefused",
     Command::RefundCredit,
     CreditPayment,
     {AccountPrompt("REFUND CREDIT", "B200", Type("A100")),
      Amount15("REFUND CREDIT", "A100 has 1,500.00 credit. Refund:", "1500.00", Type("1500.01")),
      Error("A100 has only 1,500.00 credit: no more can be refunded.\r\rNothing was recorded.")},
     ""},
    {"RefundNoAtTheQuestion",
     Command::RefundCredit,
     CreditPayment,
     {AccountPrompt("REFUND CREDIT", "B200", Type("A100")),
      Amount15("REFUND CREDIT", "A100 has 1,500.00 credit. Refund:", "1500.00", Keep()),
      DatePrompt("REFUND CREDIT", "A100: date paid back, YYYY-MM-DD:", Keep()),
      MethodPrompt("REFUND CREDIT", Keep()), ReferencePrompt("REFUND CREDIT", Keep()),
      Question("REFUND CREDIT",
               "Refund 1,500.00 of A100's credit on 2005-12-31 by check, 0.00 left as credit?",
               No)},
     ""},
    {"VoidTheLastRecordOffered",
     Command::Void,
     CreditPayment,
     {Short("VOID", "Number of the record to void:", "5", Keep()),
      Question("VOID",
               "Void record 5, a payment of 1,500.00 from A100 dated 2005-12-20?\r\r"
               "What it paid becomes open again.",
               Yes),
      Closing("Record Voided", "Void 6 recorded: record 5 no longer counts.")},
     Record({"#6", "void", "2005-12-31", "A100", "1500.00", "5"})},
    {"VoidAPostingByItsNumber",
     Command::Void,
     "",
     {Short("VOID", "Number of the record to void:", "4", Type("3")),
      Question("VOID", "Void record 3, a posting of 734.00 of A100, invoice 1002 dated 2005-11-15?",
               Yes),
      Closing("Record Voided", "Void 5 recorded: record 3 no longer counts.")},
     Record({"#5", "void", "2005-12-31", "A100", "734.00", "3"})},
    // Each kind is named in words: a write-off, an application of credit.
    {"VoidAWriteOffNamedInWords",
     Command::Void,
     Record({"#5", "writeoff", "2005-12-20", "A100", "500.00", "1001", "bad debt"}),
     {Short("VOID", "Number of the record to void:", "5", Keep()),
      Question("VOID",
               "Void record 5, a write-off of 500.00 of A100, invoice 1001 dated 2005-12-20?", No)},
     ""},
    {"VoidACreditApplicationNamedInWords",
     Command::Void,
     CreditPayment +
         Record({"#6", "credit", "2005-12-21", "A100", "500.00", "1", "1001", "500.00"}),
     {Short("VOID", "Number of the record to void:", "6", Keep()),
      Question("VOID",
               "Void record 6, a credit application of 500.00 of A100 dated 2005-12-21?\r\r"
               "What it paid becomes open again.",
               No)},
     ""},
    {"VoidOfNoRecordRefused",
     Command::Void,
     "",
     {Short("VOID", "Number of the record to void:", "4", Type("9")),
      Error("There is no record 9 in the journal.")},
     ""},
    {"VoidCancelled",
     Command::Void,
     CreditPayment,
     {Short("VOID", "Number of the record to void:", "5", Cancel())},
     ""},
    {"WriteOffTheOldestOpenInvoice",
     Command::WriteOff,
     "",
     {AccountPrompt("WRITE OFF", "B200", Type("A100")),
      Short("WRITE OFF", "A100 owes 1,234.00. Invoice:", "1001", Keep()),
      AskWith("WRITE OFF", "A100: invoice 1001 open 500.00. Reason:", 50, "bad debt",
              Type("closed down")),
      Question("WRITE OFF",
               "Write off 500.00 open on invoice 1001 of A100 on 2005-12-31, reason: closed down?",
               Yes),
      Closing("Written Off", "Write-off 5 recorded: invoice 1001 no longer owes 500.00.")},
     Record({"#5", "writeoff", "2005-12-31", "A100", "500.00", "1001", "closed down"})},
    {"WriteOffOfAnInvoiceNotOpenRefused",
     Command::WriteOff,
     "",
     {AccountPrompt("WRITE OFF", "B200", Type("A100")),
      Short("WRITE OFF", "A100 owes 1,234.00. Invoice:", "1001", Type("1003")),
      Error("Invoice 1003 of A100 is not open.\r\rNothing was recorded.")},
     ""},
    {"WriteOffNo",
     Command::WriteOff,
     "",
     {AccountPrompt("WRITE OFF", "B200", Keep()),
      Short("WRITE OFF", "B200 owes 100.00. Invoice:", "1003", Keep()),
      AskWith("WRITE OFF", "B200: invoice 1003 open 100.00. Reason:", 50, "bad debt", Keep()),
      Question("WRITE OFF",
               "Write off 100.00 open on invoice 1003 of B200 on 2005-12-31, reason: bad debt?",
               No)},
     ""},
    {"ShopTerms",
     Command::EnterTerms,
     "",
     {Short("TERMS", "Account (empty: the shop's terms):", "", Keep()),
      Short("TERMS", "Shop's days due, 0 to 365:", "30", Type("45")),
      Question("TERMS", "Set the shop's terms to Net 45?", Yes), Repaint()},
     "",
     "45\r\n"},
    {"AccountTermsDueOnReceipt",
     Command::EnterTerms,
     "",
     {Short("TERMS", "Account (empty: the shop's terms):", "", Type("A100")),
      Short("TERMS", "Days for A100 (empty: shop's 30):", "", Type("0")),
      Question("TERMS", "Set the terms of A100 to Due on receipt?", Yes), Repaint()},
     "",
     "30\r\nA100\r\n0\r\n"},
    {"TermsAboveAYearRefused",
     Command::EnterTerms,
     "",
     {Short("TERMS", "Account (empty: the shop's terms):", "", Keep()),
      Short("TERMS", "Shop's days due, 0 to 365:", "30", Type("366")),
      Error(
          "Terms are whole days from 0 (due on receipt) to 365.\r\rThe terms stay as they were.")},
     ""},
    {"TermsNo",
     Command::EnterTerms,
     "",
     {Short("TERMS", "Account (empty: the shop's terms):", "", Keep()),
      Short("TERMS", "Shop's days due, 0 to 365:", "30", Type("10")),
      Question("TERMS", "Set the shop's terms to Net 10?", No)},
     ""},
};

// The shop fixture already derives from ::testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class ReceivablesCommand : public ReceivablesShop,
                           public ::testing::WithParamInterface<CommandCase> {};

// Runs one row from a journal written for it, then checks the boxes shown, the bytes added, the
// terms file and that the invoice is unchanged.
TEST_P(ReceivablesCommand, RecordsWhatItsQuestionSaidAndNothingElse) {
    const CommandCase& row = GetParam();
    TempShop::WriteFile(JournalName, StandardJournal() + row.Extra);
    const std::vector<std::string> before = Summary(invoice);
    // Script has to come before the command: it loads the host with the answers and returns the
    // transcript those steps should leave.
    const std::vector<std::string> expected = Script(host, row.Session);
    switch (row.Run) {
        case Command::ApplyCredit:
            RunApplyCredit(host, invoice);
            break;
        case Command::RefundCredit:
            RunRefundCredit(host, invoice);
            break;
        case Command::Void:
            RunVoidRecord(host);
            break;
        case Command::WriteOff:
            RunWriteOff(host, invoice);
            break;
        case Command::EnterTerms:
            RunEnterTerms(host);
            break;
        case Command::RecordPayment:
            RunRecordPayment(host, invoice);
            break;
    }
    // Compares the whole transcript, so a box too many, a missing one or a changed wording fails
    // even when the file comes out right.
    EXPECT_EQ(Transcript(host), expected);
    // Appended() still begins with the row's Extra, which the test wrote itself, so that many
    // characters are skipped. The std::min keeps substr from throwing std::out_of_range when there
    // are fewer characters than Extra has.
    EXPECT_EQ(Appended().substr(std::min(row.Extra.size(), Appended().size())), row.Appended);
    // No value means the file must not exist, which differs from an existing empty file. This
    // covers the record commands as well as a terms command refused or answered No.
    if (row.Terms)
        EXPECT_EQ(TempShop::ReadFile("payment-terms.pas"), *row.Terms);
    else
        EXPECT_FALSE(TempShop::Exists("payment-terms.pas"));
    EXPECT_EQ(Summary(invoice), before);
}

// The row's Name becomes the last part of the test's name, so names have to be unique in the table
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Answers, ReceivablesCommand, ::testing::ValuesIn(CommandCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// An account given its own terms returns to the shop's on an empty answer.
TEST_F(ReceivablesShop, EmptyDaysReturnAnAccountToTheShopsTerms) {
    // The first line is the shop's days; after it come pairs of lines, an account and its days:
    // here 20 for the shop, 5 for A100 and 60 for B200.
    TempShop::WriteFile("payment-terms.pas", "20\r\nA100\r\n5\r\nB200\r\n60\r\n");
    const std::vector<std::string> expected = Script(
        host, {Short("TERMS", "Account (empty: the shop's terms):", "", Type("A100")),
               Short("TERMS", "Days for A100 (empty: shop's 20):", "5", Type("")),
               Question("TERMS", "Return A100 to the shop's terms, Net 20?", Yes), Repaint()});
    RunEnterTerms(host);
    EXPECT_EQ(Transcript(host), expected);
    // Both of A100's lines must go, not just its days, or the pairing of the lines after it would
    // shift. The shop's days and B200's pair stay as they were.
    EXPECT_EQ(TempShop::ReadFile("payment-terms.pas"), "20\r\nB200\r\n60\r\n");
}

// A shop with posted invoices and no journal: the opening question comes first, and the
// journal is made, its opening record first, only with the command's record.
class OpeningShop : public EntryShop {
protected:
    // Leaves the shop with one posted invoice and writes no journal, the state in which the
    // opening question is asked. The base set-up goes first because the rest writes into the shop
    // it prepares.
    void SetUp() override {
        EntryShop::SetUp();
        TempShop::WriteFile("win_f6.pas", "");
        CurrentInvoice posted;
        SampleInvoice()
            .Customer({"A100", "Acme Tools", "", "1 Main St", "Springfield IL 62701"})
            .InvoiceDate("12/01/05")
            .Composed()
            .Totals("40.00", "0.00", "$ 40.00")
            .Items({{"1", "W1", "Widget", "40.00", "0.00", "40.00", "END"}})
            .Into(posted);
        posted.InvoiceNumberText = "1001";
        AppendInvoiceRecord(host, posted);
    }

    // The two steps that come before a command's own when the shop has no journal: an explanation
    // to close, then the question, offering "open". The explanation has a fixed title, while the
    // question carries the caption of the command that was started.
    Steps Opening(PromptAction action, std::string caption = "RECORD PAYMENT") {
        return {Closing("Invoices Posted So Far",
                        "This shop has 1 posted invoice and no receivables journal yet.\r\r"
                        "Say how they count, before anything is recorded:\r"
                        "  open: each is still owed (nothing is hidden);\r"
                        "  settled: each is paid;\r"
                        "  a date YYYY-MM-DD: those dated up to it are paid, later ones open."),
                Short(std::move(caption), "open, settled, or a date YYYY-MM-DD:", "open", action)};
    }
};

// The kept "open" makes invoice 1001 owe its 40.00, which is why the amount prompt offers that
// sum. The opening is not written when it is answered but with the payment after the last Yes, so
// it takes number 1 and the payment number 2.
TEST_F(OpeningShop, AllOpenByDefaultWrittenWithTheFirstRecord) {
    const std::vector<std::string> expected = Script(
        host,
        Join({Opening(Keep()),
              {AccountPrompt("RECORD PAYMENT", "B200", Type("A100")),
               Amount15("RECORD PAYMENT", "A100 owes 40.00. Amount received:", "40.00", Keep()),
               DatePrompt("RECORD PAYMENT", "A100: date received, YYYY-MM-DD:", Keep()),
               MethodPrompt("RECORD PAYMENT", Keep()), ReferencePrompt("RECORD PAYMENT", Keep()),
               Question("RECORD PAYMENT",
                        "Payment of 40.00 from A100 on 2005-12-31 by check.\r\r"
                        "Invoice 1001: 40.00\r\rApply 40.00 to invoice 1001, 0.00 left as credit?",
                        Yes),
               Closing("Payment Recorded", "Payment 2 recorded: 40.00 from A100.")}}));
    RunRecordPayment(host, invoice);
    EXPECT_EQ(Transcript(host), expected);
    // The opening record holds the answer, a count of 1 and then the invoice: number, account,
    // date, total and state. The invoice's date keeps the form it was posted in, 12/01/05, while
    // the journal's own dates are written 2005-12-31. Comparing the whole file also checks the
    // order of the two records and that nothing else was written.
    EXPECT_EQ(TempShop::ReadFile(JournalName),
              Record({"#1", "opening", "2005-12-31", "", "0.00", "open", "1", "1001", "A100",
                      "12/01/05", "40.00", "open"}) +
                  Record({"#2", "payment", "2005-12-31", "A100", "40.00", "check", "", "1", "1001",
                          "40.00"}));
}

// Leaves the command at two points: at the opening question itself, and at the account after a
// valid "settled". The second pass relies on the first, since the opening question is expected
// again only because no journal was made.
TEST_F(OpeningShop, CancelAtTheOpeningOrLaterMakesNoJournal) {
    for (const bool atOpening : {true, false}) {
        Steps steps = atOpening ? Opening(Cancel())
                                : Join({Opening(Type("settled")),
                                        {AccountPrompt("RECORD PAYMENT", "B200", Cancel())}});
        const std::vector<std::string> expected = Script(host, steps);
        RunRecordPayment(host, invoice);
        EXPECT_EQ(Transcript(host), expected);
        EXPECT_FALSE(TempShop::Exists(JournalName));
        // Empties the log so that the second transcript holds its own boxes and not those of the
        // first pass as well.
        host.ClearLog();
    }
}

// Month 13 has the right shape but is no date, so the command ends before its account prompt.
// Starting APPLY CREDIT here also shows that the opening question is not tied to recording a
// payment.
TEST_F(OpeningShop, ADateThatIsNoDayRefused) {
    const std::vector<std::string> expected =
        Script(host, Join({Opening(Type("2005-13-01"), "APPLY CREDIT"),
                           {Error("Answer open, settled, or a date as 2026-12-31.\r\r"
                                  "Nothing was recorded.")}}));
    RunApplyCredit(host, invoice);
    EXPECT_EQ(Transcript(host), expected);
    EXPECT_FALSE(TempShop::Exists(JournalName));
}

}  // namespace
}  // namespace tw::test
