// "&Record Payment": the prompts and what each offers, the one question proposing the whole
// application oldest due first, the way invoice by invoice after No, the refusals, and the
// record appended: byte for byte, once, and only after the last Yes.
#include <gtest/gtest.h>

#include "entry/RecordPayment.h"
#include "receivables/JournalFile.h"
#include "receivables/Ledger.h"
#include "receivables/PaymentTerms.h"
#include "support/ReceivablesShop.h"

namespace tw::test {
namespace {

// Drives RunRecordPayment through scripted sessions of prompts and questions, then compares the
// transcript, the bytes appended to the journal and the invoice on screen. UpToTheReference
// supplies the five first steps that many sessions share, and the tables add what follows: one for
// the questions and the record they lead to, another for sessions that must leave the journal
// untouched. Refusals of single allocations are worded by a Ledger built from the journal, and the
// tests expect that same text in the error box. Script must run before the command, because it
// supplies the answers.
constexpr const char* Caption = "RECORD PAYMENT";

Step AmountPrompt(std::string prompt, std::string offered, PromptAction action) {
    return AskWith(Caption, std::move(prompt), 15, std::move(offered), std::move(action));
}
Step InvoicePrompt(std::string prompt, std::string offered, PromptAction action) {
    return AskWith(Caption, std::move(prompt), 10, std::move(offered), std::move(action));
}
Step PaymentQuestion(std::string text, MessageResult answer) {
    return Question(Caption, std::move(text), answer);
}

// A100, 1,234.00 received today by check 5521.
Steps UpToTheReference(const std::string& amount = "1234.00") {
    // The order is fixed as account, amount, date, method, reference, and CancelAt counts on it.
    // Keeping the offered date and method gives 2005-12-31 and check, which PaymentOf and the
    // question texts repeat.
    return {AccountPrompt(Caption, "B200", Type("A100")),
            AmountPrompt("A100 owes 1,234.00. Amount received:", "1234.00", Type(amount)),
            DatePrompt(Caption, "A100: date received, YYYY-MM-DD:", Keep()),
            MethodPrompt(Caption, Keep()), ReferencePrompt(Caption, Type("5521"))};
}

// Builds the expected record in two calls, which works because a record is just its lines one
// after another: the fixed head first, then the count of allocations and a number and an amount
// for each. With {"0"} the whole payment stays as credit. The number is #5, as the standard
// journal ends at 4.
std::string PaymentOf(const std::string& amount, std::initializer_list<std::string> lines) {
    std::string record = Record({"#5", "payment", "2005-12-31", "A100", amount, "check", "5521"});
    return record + Record(lines);
}

struct PaymentCase {
    const char* Name;
    Steps Session;
    std::string Appended;  // empty: nothing recorded
};
void PrintTo(const PaymentCase& row, std::ostream* out) {
    *out << row.Name;
}

// The payment covers both open invoices exactly: 500.00 to 1001, due first, and 734.00 to 1002,
// which leaves 0.00. The cancelling sessions further down use it too, answered No.
const std::string WholeQuestion =
    "Payment of 1,234.00 from A100 on 2005-12-31 by check 5521.\r\r"
    "Invoice 1001: 500.00\rInvoice 1002: 734.00\r\r"
    "Apply 1,234.00 to invoices 1001 to 1002, 0.00 left as credit?";

// The amount offered for an invoice is the smaller of what it has open and what is left of the
// payment. With 600 received, 1002 has 734.00 open, so 600.00 is offered; after 100 is typed,
// 500.00 is left and 1001 is offered its full 500.00. That uses up the payment, so the last
// question follows without another invoice prompt, and the record keeps the order chosen, 1002
// before 1001. A typed amount is brought to two decimals: " 20.5 " is recorded as 20.50.
const PaymentCase PaymentCases[] = {
    {"YesTakesTheWholeApplicationOldestDueFirst",
     Join({UpToTheReference(),
           {PaymentQuestion(WholeQuestion, Yes),
            Closing("Payment Recorded", "Payment 5 recorded: 1,234.00 from A100.")}}),
     PaymentOf("1234.00", {"2", "1001", "500.00", "1002", "734.00"})},
    {"MoreThanIsOwedLeavesTheRestAsCredit",
     Join({UpToTheReference("1300"),
           {PaymentQuestion("Payment of 1,300.00 from A100 on 2005-12-31 by check 5521.\r\r"
                            "Invoice 1001: 500.00\rInvoice 1002: 734.00\r\r"
                            "Apply 1,234.00 to invoices 1001 to 1002, 66.00 left as credit?",
                            Yes),
            Closing("Payment Recorded", "Payment 5 recorded: 1,300.00 from A100.")}}),
     PaymentOf("1300.00", {"2", "1001", "500.00", "1002", "734.00"})},
    {"NoGoesInvoiceByInvoiceEachOfferedWhatIsOpenOrLeft",
     Join({UpToTheReference("600"),
           {PaymentQuestion("Payment of 600.00 from A100 on 2005-12-31 by check 5521.\r\r"
                            "Invoice 1001: 500.00\rInvoice 1002: 100.00\r\r"
                            "Apply 600.00 to invoices 1001 to 1002, 0.00 left as credit?",
                            No),
            InvoicePrompt("A100: 600.00 left. Invoice:", "1001", Type("1002")),
            AmountPrompt("A100: invoice 1002 open 734.00. Apply:", "600.00", Type("100")),
            InvoicePrompt("A100: 500.00 left. Invoice:", "1001", Keep()),
            AmountPrompt("A100: invoice 1001 open 500.00. Apply:", "500.00", Keep()),
            PaymentQuestion("Payment of 600.00 from A100 on 2005-12-31 by check 5521.\r\r"
                            "Invoice 1002: 100.00\rInvoice 1001: 500.00\r\r"
                            "Apply 600.00 to invoices 1002 to 1001, 0.00 left as credit?",
                            Yes),
            Closing("Payment Recorded", "Payment 5 recorded: 600.00 from A100.")}}),
     PaymentOf("600.00", {"2", "1002", "100.00", "1001", "500.00"})},
    {"AnEmptyInvoiceNumberStopsLeavingTheRestAsCredit",
     Join({UpToTheReference("50"),
           {PaymentQuestion("Payment of 50.00 from A100 on 2005-12-31 by check 5521.\r\r"
                            "Invoice 1001: 50.00\r\r"
                            "Apply 50.00 to invoice 1001, 0.00 left as credit?",
                            No),
            InvoicePrompt("A100: 50.00 left. Invoice:", "1001", Type("")),
            PaymentQuestion("Payment of 50.00 from A100 on 2005-12-31 by check 5521.\r\r"
                            "Apply nothing, 50.00 left as credit?",
                            Yes),
            Closing("Payment Recorded", "Payment 5 recorded: 50.00 from A100.")}}),
     PaymentOf("50.00", {"0"})},
    // Refused allocations are named and leave what was chosen before.
    {"AnAllocationAboveWhatIsLeftIsRefused",
     Join({UpToTheReference("50"),
           {PaymentQuestion("Payment of 50.00 from A100 on 2005-12-31 by check 5521.\r\r"
                            "Invoice 1001: 50.00\r\r"
                            "Apply 50.00 to invoice 1001, 0.00 left as credit?",
                            No),
            InvoicePrompt("A100: 50.00 left. Invoice:", "1001", Keep()),
            AmountPrompt("A100: invoice 1001 open 500.00. Apply:", "50.00", Type("60")),
            Error("Only 50.00 is left to apply; invoice 1001 is not given 60.00."),
            InvoicePrompt("A100: 50.00 left. Invoice:", "1001", Type("")),
            PaymentQuestion("Payment of 50.00 from A100 on 2005-12-31 by check 5521.\r\r"
                            "Apply nothing, 50.00 left as credit?",
                            No)}}),
     ""},
    {"MethodByItsFirstLettersInAnyCase",
     {AccountPrompt(Caption, "B200", Type("A100")),
      AmountPrompt("A100 owes 1,234.00. Amount received:", "1234.00", Type(" 20.5 ")),
      DatePrompt(Caption, "A100: date received, YYYY-MM-DD:", Type("2005-12-30")),
      MethodPrompt(Caption, Type("TRANS")), ReferencePrompt(Caption, Keep()),
      PaymentQuestion("Payment of 20.50 from A100 on 2005-12-30 by transfer.\r\r"
                      "Invoice 1001: 20.50\r\r"
                      "Apply 20.50 to invoice 1001, 0.00 left as credit?",
                      Yes),
      Closing("Payment Recorded", "Payment 5 recorded: 20.50 from A100.")},
     Record(
         {"#5", "payment", "2005-12-30", "A100", "20.50", "transfer", "", "1", "1001", "20.50"})},
    // A customer no longer on file who still owes is taken by the number.
    {"AnAccountNoLongerOnFileThatOwes",
     {AccountPrompt(Caption, "B200", Type("Z900")),
      AmountPrompt("Z900 owes 70.00. Amount received:", "70.00", Keep()),
      DatePrompt(Caption, "Z900: date received, YYYY-MM-DD:", Keep()),
      MethodPrompt(Caption, Type("c"), "Z900"), ReferencePrompt(Caption, Keep(), "Z900"),
      PaymentQuestion("Payment of 70.00 from Z900 on 2005-12-31 by check.\r\r"
                      "Invoice 1009: 70.00\r\r"
                      "Apply 70.00 to invoice 1009, 0.00 left as credit?",
                      Yes),
      Closing("Payment Recorded", "Payment 6 recorded: 70.00 from Z900.")},
     Record({"#6", "payment", "2005-12-31", "Z900", "70.00", "check", "", "1", "1009", "70.00"})},
};

class RecordPayment : public ReceivablesShop, public ::testing::WithParamInterface<PaymentCase> {};

TEST_P(RecordPayment, AppendsExactlyWhatTheLastQuestionSaid) {
    const PaymentCase& row = GetParam();
    // This row needs a debt of an account not on file, so a posting of 70.00 on invoice 1009 is
    // added as record 5 and the payment becomes #6. Name is a C string, so it is wrapped in
    // std::string to compare characters and not addresses.
    if (std::string(row.Name) == "AnAccountNoLongerOnFileThatOwes") {
        TempShop::WriteFile(JournalName, StandardJournal() + Posting(5, "Z900", "70.00", "1009",
                                                                     "2005-12-02", "2006-01-01"));
    }
    const std::vector<std::string> before = Summary(invoice);
    const std::vector<std::string> expected = Script(host, row.Session);
    RunRecordPayment(host, invoice);
    EXPECT_EQ(Transcript(host), expected);
    std::string appended = Appended();
    // The posting was written by the test, not by the command, so it is cut from the front. Its
    // arguments must match those used above, or the wrong number of characters would go.
    if (std::string(row.Name) == "AnAccountNoLongerOnFileThatOwes")
        appended.erase(0, Posting(5, "Z900", "70.00", "1009", "2005-12-02", "2006-01-01").size());
    EXPECT_EQ(appended, row.Appended);
    EXPECT_EQ(Summary(invoice), before);  // the invoice on screen stays as it was
}

INSTANTIATE_TEST_SUITE_P(Answers, RecordPayment, ::testing::ValuesIn(PaymentCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Cancel (or Escape) at any prompt, or No at the end, records nothing.
struct StopCase {
    const char* Name;
    Steps Session;
};
void PrintTo(const StopCase& row, std::ostream* out) {
    *out << row.Name;
}

// Keeps the steps up to and including the given one and turns that last one into a cancel.
// CancelAt(2) keeps three, account, amount and date, and cancels the date. The index runs from 0
// to 4; a larger one would make resize add default steps.
Steps CancelAt(std::size_t prompt) {
    Steps steps = UpToTheReference();
    steps.resize(prompt + 1);
    // Only the confirmation is taken back, so the text typed stays in the step: CancelAt(0) is a
    // user who types A100 and then cancels.
    steps.back().Action.Confirmed = false;
    return steps;
}

// A No to the first question turns the proposal down and leads on to the invoices one by one; a No
// to the second ends the command. In NoAtTheLastQuestion the 500.00 given to 1001 uses up the
// payment, so that second question comes at once. A refused text ends its session with an error
// box before the next prompt: 1.005 has a third decimal, and 2005-02-29 is not a day because 2005
// is no leap year.
const StopCase StopCases[] = {
    {"CancelAtTheAccount", CancelAt(0)},
    {"CancelAtTheAmount", CancelAt(1)},
    {"CancelAtTheDate", CancelAt(2)},
    {"CancelAtTheMethod", CancelAt(3)},
    {"CancelAtTheReference", CancelAt(4)},
    {"CancelAtAnInvoice",
     Join({UpToTheReference(),
           {PaymentQuestion(WholeQuestion, No),
            InvoicePrompt("A100: 1,234.00 left. Invoice:", "1001", Cancel())}})},
    {"CancelAtAnInvoicesAmount",
     Join({UpToTheReference(),
           {PaymentQuestion(WholeQuestion, No),
            InvoicePrompt("A100: 1,234.00 left. Invoice:", "1001", Keep()),
            AmountPrompt("A100: invoice 1001 open 500.00. Apply:", "500.00", Cancel())}})},
    {"NoAtTheLastQuestion",
     Join({UpToTheReference("500"),
           {PaymentQuestion("Payment of 500.00 from A100 on 2005-12-31 by check 5521.\r\r"
                            "Invoice 1001: 500.00\r\r"
                            "Apply 500.00 to invoice 1001, 0.00 left as credit?",
                            No),
            InvoicePrompt("A100: 500.00 left. Invoice:", "1001", Keep()),
            AmountPrompt("A100: invoice 1001 open 500.00. Apply:", "500.00", Keep()),
            PaymentQuestion("Payment of 500.00 from A100 on 2005-12-31 by check 5521.\r\r"
                            "Invoice 1001: 500.00\r\r"
                            "Apply 500.00 to invoice 1001, 0.00 left as credit?",
                            No)}})},
    // Texts that are no amount, date, method or journal text end the command.
    {"ZeroAmountRefused",
     {AccountPrompt(Caption, "B200", Type("A100")),
      AmountPrompt("A100 owes 1,234.00. Amount received:", "1234.00", Type("0")),
      Error("An amount is above 0, with at most two decimals: 1234.50.\r\rNothing was recorded.")}},
    {"ThreeDecimalsRefused",
     {AccountPrompt(Caption, "B200", Type("A100")),
      AmountPrompt("A100 owes 1,234.00. Amount received:", "1234.00", Type("1.005")),
      Error("An amount is above 0, with at most two decimals: 1234.50.\r\rNothing was recorded.")}},
    {"NoRealDayRefused",
     {AccountPrompt(Caption, "B200", Type("A100")),
      AmountPrompt("A100 owes 1,234.00. Amount received:", "1234.00", Keep()),
      DatePrompt(Caption, "A100: date received, YYYY-MM-DD:", Type("2005-02-29")),
      Error("A date is a real day written YYYY-MM-DD: 2027-01-03.\r\rNothing was recorded.")}},
    {"UnknownMethodRefused",
     {AccountPrompt(Caption, "B200", Type("A100")),
      AmountPrompt("A100 owes 1,234.00. Amount received:", "1234.00", Keep()),
      DatePrompt(Caption, "A100: date received, YYYY-MM-DD:", Keep()),
      MethodPrompt(Caption, Type("barter")),
      Error("The method is check, cash, card, transfer or other.\r\rNothing was recorded.")}},
    {"ReferenceBeginningWithTheMarkerRefused",
     {AccountPrompt(Caption, "B200", Type("A100")),
      AmountPrompt("A100 owes 1,234.00. Amount received:", "1234.00", Keep()),
      DatePrompt(Caption, "A100: date received, YYYY-MM-DD:", Keep()),
      MethodPrompt(Caption, Keep()), ReferencePrompt(Caption, Type("#6")),
      Error("A text here may not begin with \"#\" nor hold a control character.\r\r"
            "Nothing was recorded.")}},
    {"UnknownAccountRefused",
     {AccountPrompt(Caption, "B200", Type("Q1")), Error("Cannot find Account")}},
};

class PaymentNotRecorded : public ReceivablesShop,
                           public ::testing::WithParamInterface<StopCase> {};

// Wherever the session ends, nothing may be left behind: the record is held back until the last
// Yes, so even a session stopped after an invoice was given its amount adds no bytes.
TEST_P(PaymentNotRecorded, LeavesTheJournalAndTheInvoiceAsTheyWere) {
    const std::vector<std::string> before = Summary(invoice);
    const std::vector<std::string> expected = Script(host, GetParam().Session);
    RunRecordPayment(host, invoice);
    EXPECT_EQ(Transcript(host), expected);
    EXPECT_EQ(Appended(), "");
    EXPECT_EQ(Summary(invoice), before);
}

INSTANTIATE_TEST_SUITE_P(Answers, PaymentNotRecorded, ::testing::ValuesIn(StopCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// An allocation the books cannot take is refused with a box naming the invoice, and the
// payment goes on without it. An invoice that can take nothing of the payment is refused at
// its number, before an amount is asked for it.
struct RefusedCase {
    const char* Name;
    std::string Invoice;
    std::string Amount;  // typed for it; empty: refused before any amount is asked
};
void PrintTo(const RefusedCase& row, std::ostream* out) {
    *out << row.Name;
}

// 501 is above the 500.00 open on 1001 but below the 600.00 received, so only the open balance can
// be the reason. 1003 belongs to B200, and 7777 is not in the journal; both are turned down at the
// number.
const RefusedCase RefusedCases[] = {
    {"AboveItsOpenBalance", "1001", "501"},
    {"AnotherAccountsInvoice", "1003", ""},
    {"AnInvoiceTheJournalDoesNotHold", "7777", ""},
};

class RefusedAllocation : public ReceivablesShop,
                          public ::testing::WithParamInterface<RefusedCase> {};

// The books' own wording of the refusal of these allocations of a payment of 600.00; the
// tests hold it to naming the invoice.
std::string BooksRefusal(std::vector<Allocation> allocations) {
    // A host of its own keeps these reads out of the log of the scripted host, whose transcript
    // the tests compare.
    fake::FakeHost quiet;
    // Reads the journal as it stands at the time of the call, so a test has to ask for the wording
    // before the command could add a record.
    const Ledger ledger(ReadJournal(quiet).Records, ReadPostedInvoiceSummaries(quiet),
                        ReadPaymentTerms(quiet));
    // Has to describe the payment the session types, with the same account, day, method, reference
    // and amount, because the refusal is worked out for this record. The 60000 cents are the 600
    // passed to UpToTheReference.
    JournalRecord payment;
    payment.Kind = JournalKind::Payment;
    payment.Date = {2005, 12, 31};
    payment.Account = "A100";
    payment.Total = Amount::FromCents(60000);
    payment.Method = "check";
    payment.Reference = "5521";
    payment.Allocations = std::move(allocations);
    return ledger.Refusal(payment);
}

const std::string NothingApplied =
    "Payment of 600.00 from A100 on 2005-12-31 by check 5521.\r\r"
    "Apply nothing, 600.00 left as credit?";
// 1001 is due first and takes its 500.00; the other 100.00 goes to 1002 in part, out of 734.00.
const std::string ProposedApplication =
    "Payment of 600.00 from A100 on 2005-12-31 by check 5521.\r\r"
    "Invoice 1001: 500.00\rInvoice 1002: 100.00\r\r"
    "Apply 600.00 to invoices 1001 to 1002, 0.00 left as credit?";

// Answers No to the proposal, names the row's invoice and expects the refusal box, then the same
// invoice prompt with 600.00 still left. The empty number ends the choosing, and the last No
// records nothing.
TEST_P(RefusedAllocation, IsNamedAndLeftOut) {
    const RefusedCase& row = GetParam();
    const bool asked = !row.Amount.empty();
    // Without a typed amount the books are asked about 0.01, the smallest amount two decimals can
    // write: an invoice that cannot take one cent can take nothing, so the command may refuse it
    // at its number.
    const std::string refusal =
        BooksRefusal({{row.Invoice, ParseAmount(asked ? row.Amount : "0.01")}});
    ASSERT_NE(refusal.find(row.Invoice), std::string::npos) << refusal;
    Steps steps = Join({UpToTheReference("600"),
                        {PaymentQuestion(ProposedApplication, No),
                         InvoicePrompt("A100: 600.00 left. Invoice:", "1001", Type(row.Invoice))}});
    // The fixed 500.00 is the open balance of 1001, the one row with an amount. It is also the sum
    // offered, being less than the 600.00 left.
    if (asked) {
        steps.push_back(AmountPrompt(
            "A100: invoice " + row.Invoice + " open 500.00. Apply:", "500.00", Type(row.Amount)));
    }
    steps = Join({steps,
                  {Error(refusal), InvoicePrompt("A100: 600.00 left. Invoice:", "1001", Type("")),
                   PaymentQuestion(NothingApplied, No)}});
    const std::vector<std::string> expected = Script(host, steps);
    RunRecordPayment(host, invoice);
    EXPECT_EQ(Transcript(host), expected);
    EXPECT_EQ(Appended(), "");
}

// An invoice given a part of the payment already is refused when it is named again, and what
// it was given stays.
class AllocationOfOnePayment : public ReceivablesShop {};

TEST_F(AllocationOfOnePayment, TheSameInvoiceTwiceIsRefusedAtItsNumber) {
    // 100.00 and 0.01 together are well below both the 500.00 open and the 600.00 received, so the
    // refusal can only come from naming the invoice twice.
    const std::string refusal =
        BooksRefusal({{"1001", ParseAmount("100")}, {"1001", ParseAmount("0.01")}});
    ASSERT_NE(refusal.find("1001"), std::string::npos) << refusal;
    // After 100 for 1001 the next number offered is 1002, although 1001 still has 400.00 open: an
    // invoice already given a part is passed over in the offer.
    const Steps steps =
        Join({UpToTheReference("600"),
              {PaymentQuestion(ProposedApplication, No),
               InvoicePrompt("A100: 600.00 left. Invoice:", "1001", Keep()),
               AmountPrompt("A100: invoice 1001 open 500.00. Apply:", "500.00", Type("100")),
               InvoicePrompt("A100: 500.00 left. Invoice:", "1002", Type("1001")), Error(refusal),
               InvoicePrompt("A100: 500.00 left. Invoice:", "1002", Type("")),
               PaymentQuestion("Payment of 600.00 from A100 on 2005-12-31 by check 5521.\r\r"
                               "Invoice 1001: 100.00\r\r"
                               "Apply 100.00 to invoice 1001, 500.00 left as credit?",
                               Yes),
               Closing("Payment Recorded", "Payment 5 recorded: 600.00 from A100.")}});
    const std::vector<std::string> expected = Script(host, steps);
    RunRecordPayment(host, invoice);
    EXPECT_EQ(Transcript(host), expected);
    EXPECT_EQ(Appended(), PaymentOf("600.00", {"1", "1001", "100.00"}));
}

INSTANTIATE_TEST_SUITE_P(Allocations, RefusedAllocation, ::testing::ValuesIn(RefusedCases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace tw::test
