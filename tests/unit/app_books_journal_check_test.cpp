// --check on the receivables journal: each record replayed against the records before it, and
// each fault named at the line of its record, beside a sound shop's invoices 1001 (A100, 27.46)
// and 1002 (B200, 1.20).
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "receivables/JournalRecord.h"
#include "support/OpeningRecord.h"
#include "support/ShopCheckFixture.h"

namespace tw {
namespace {

using test::GoodShop;
using test::RunCheck;

// The method is filled in for payments and refunds only, and the other kinds keep the field as a
// new record has it. The default date, 2094-03-10, lies after the opening of 2094-03-07 and after
// both invoices, so a record draws the warning about an early payment only when a case passes an
// earlier date.
JournalRecord Record(std::int64_t number, JournalKind kind, const char* account, const char* amount,
                     CalendarDate date = {2094, 3, 10}) {
    JournalRecord record;
    record.Number = number;
    record.Kind = kind;
    record.Date = date;
    record.Account = account;
    record.Total = ParseAmount(amount);
    if (kind == JournalKind::Payment || kind == JournalKind::Refund)
        record.Method = "check";
    return record;
}

// The opening: both invoices of the sound shop open; lines 1 to 17.
JournalRecord Opening() {
    return test::OpeningRecord({2094, 3, 7},
                               {{"1001", "A100", "03/05/94", ParseAmount("27.46"), false},
                                {"1002", "B200", "03/06/94", ParseAmount("1.20"), false}});
}

JournalRecord Paying(JournalRecord payment, std::vector<Allocation> allocations) {
    payment.Allocations = std::move(allocations);
    return payment;
}

// The account is A100 and the amount 0.00 whatever record is voided; the voided record is named by
// its number, not by its line.
JournalRecord Voiding(std::int64_t number, std::int64_t voids) {
    JournalRecord record = Record(number, JournalKind::Void, "A100", "0.00");
    record.Voids = voids;
    return record;
}

// The invoice's date is 03/05/94 for each posting, while the record itself carries the default
// date of Record.
JournalRecord Posting(std::int64_t number, const char* invoice, const char* account,
                      const char* total) {
    JournalRecord posting = Record(number, JournalKind::Posting, account, total);
    posting.Invoice = invoice;
    posting.InvoiceDateText = "03/05/94";
    return posting;
}

// One journal and what the check should say of it. The faults are written without the path that
// starts their lines, so each begins with its line number, as in ":28: error: ...", and they stand
// in the order of the output.
struct Case {
    const char* Name;
    std::vector<JournalRecord> Records;  // after the opening, from line 18
    std::string Extra;                   // bytes after them
    std::vector<std::string> Faults;     // the journal's lines of the check's output
};

// GoogleTest finds this by the namespace of Case and shows the name in its messages, where it
// would otherwise dump the bytes of the struct.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.Name;
}

// The full total of invoice 1001, so one use closes the invoice exactly.
const Allocation Paid1001{"1001", ParseAmount("27.46")};

// Joins the shop folder's fixture with the table's parameter. TEST_F may use it as well, as long
// as the test doesn't call GetParam, which has no value there.
class JournalCheck : public test::ShopCheck, public testing::WithParamInterface<Case> {};

TEST_P(JournalCheck, NamesEachFaultAtItsRecord) {
    const Case& c = GetParam();
    auto files = GoodShop();
    std::string journal = JournalRecordText(Opening());
    for (const JournalRecord& record : c.Records) journal += JournalRecordText(record);
    // The extra bytes go in raw after the well-formed records, which lets a case hold a record
    // that does not read or that breaks off.
    files["receivables-journal.pas"] = journal + c.Extra;
    WriteShop(files);
    const test::CheckRun run = RunCheck();
    std::vector<std::string> faults;
    std::istringstream lines(run.Out);
    for (std::string line; std::getline(lines, line);) {
        // Faults of other files are passed over here, but an error among them would still show in
        // the exit code checked below.
        if (line.starts_with("shop/receivables-journal.pas"))
            faults.push_back(line.substr(std::string("shop/receivables-journal.pas").size()));
    }
    // The whole lists are compared, so a missing fault, an additional one or a changed order fails
    // the case. The full output is printed with the failure.
    EXPECT_EQ(faults, c.Faults) << run.Out;
    // Warnings alone leave the exit code at 0; a single error makes it 1.
    const bool errors = std::any_of(c.Faults.begin(), c.Faults.end(), [](const std::string& f) {
        return f.find(": error: ") != std::string::npos;
    });
    EXPECT_EQ(run.Code, errors ? 1 : 0) << run.Out;
}

INSTANTIATE_TEST_SUITE_P(
    Journals, JournalCheck,
    testing::Values(
        Case{"Sound",
             {Paying(Record(2, JournalKind::Payment, "A100", "30.00"), {Paid1001}),
              Record(3, JournalKind::Refund, "A100", "2.54")},
             "",
             {}},
        Case{"AllocationAboveOpen",
             {Paying(Record(2, JournalKind::Payment, "A100", "20.00"),
                     {{"1001", ParseAmount("20.00")}}),
              Paying(Record(3, JournalKind::Payment, "A100", "20.00"),
                     {{"1001", ParseAmount("20.00")}})},
             "",
             {":28: error: 20.00 paid to invoice 1001, above the 7.46 open at the time"}},
        Case{"AllocationsUnknownOtherAccountTwice",
             {Paying(Record(2, JournalKind::Payment, "A100", "3.00"),
                     {{"9999", ParseAmount("1.00")},
                      {"1002", ParseAmount("1.00")},
                      {"1001", ParseAmount("0.50")},
                      {"1001", ParseAmount("0.50")}})},
             "",
             {":18: error: invoice 9999 is in no posting record and not in the opening",
              ":18: error: invoice 1002 is account B200's, not A100's",
              ":18: error: invoice 1001 is paid twice in one record"}},
        Case{"RefundAboveCredit",
             {Record(2, JournalKind::Payment, "A100", "5.00"),
              Record(3, JournalKind::Refund, "A100", "5.01")},
             "",
             {":26: error: refund of 5.01 above the 5.00 credit of account A100"}},
        Case{"VoidUnknownAndTwice",
             {Record(2, JournalKind::Payment, "A100", "5.00"), Voiding(3, 2), Voiding(4, 2),
              Voiding(5, 9)},
             "",
             {":32: error: a void of record 2, which is voided already",
              ":38: error: a void of record 9, which no record before it is"}},
        Case{"VoidThatLeavesCreditBelowZero",
             {Record(2, JournalKind::Payment, "A100", "5.00"),
              Record(3, JournalKind::Refund, "A100", "5.00"), Voiding(4, 2)},
             "",
             {":33: error: the void leaves the credit of account A100 below 0"}},
        Case{"PostingTwiceAndTotalDiffers",
             {Posting(2, "1003", "A100", "9.00"), Posting(3, "1003", "A100", "9.00"),
              Posting(4, "1001", "A100", "27.46")},
             "",
             {":18: warning: invoice 1003 of this posting record is not in win_f6.pas",
              ":26: error: a second posting record of invoice 1003 (the first at line 18)",
              ":34: error: a second posting record of invoice 1001 (the first at line 1)"}},
        Case{"PostingsBeforeACleared",
             // "Delete  Invoices" emptied win_f6.pas after 1003 was posted: its invoice is gone
             // as expected; 1004, posted after, should still be there.
             {Posting(2, "1003", "A100", "9.00"), Record(3, JournalKind::Cleared, "", "0.00"),
              Posting(4, "1004", "A100", "9.00")},
             "",
             {":31: warning: invoice 1004 of this posting record is not in win_f6.pas"}},
        Case{"PaymentBeforeItsInvoice",
             {Paying(Record(2, JournalKind::Payment, "A100", "27.46", {2094, 3, 1}), {Paid1001})},
             "",
             {":18: warning: the payment is dated 2094-03-01, before invoice 1001 (2094-03-05)"}},
        Case{"ARecordThatDoesNotReadAndOneCutOffAtTheEnd",
             {},
             "#2\r\npayment\r\nsoon\r\nA100\r\n1.00\r\ncheck\r\n\r\n0\r\n#3\r\npayment\r\n",
             {":20: error: record 2: the date \"soon\" is no date YYYY-MM-DD"}}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.Name); });

// Unlike the table's test, this looks for one expected line anywhere in the output, and so doesn't
// rule out further faults.
TEST_F(JournalCheck, TheJournalBesideTheInvoicesOfWinF6) {
    // 1002 came after the opening: without a posting record a warning, with one whose total
    // is not the invoice's an error.
    JournalRecord opening = Opening();
    opening.Opening.pop_back();
    const struct {
        std::string Journal;
        std::string Fault;
        int Code;
    } cases[] = {
        {JournalRecordText(opening),
         "shop/receivables-journal.pas: warning: invoice 1002 of win_f6.pas has no posting "
         "record: it is aged from its invoice date and the terms",
         0},
        {JournalRecordText(opening) + JournalRecordText(Posting(2, "1002", "B200", "1.25")),
         "shop/receivables-journal.pas:13: error: the posting record's total 1.25 is not the "
         "1.20 of invoice 1002 in win_f6.pas",
         1},
    };
    for (const auto& c : cases) {
        auto files = GoodShop();
        files["receivables-journal.pas"] = c.Journal;
        WriteShop(files);
        const test::CheckRun run = RunCheck();
        // The newline makes the match run to the end of the output's line, so a message with more
        // text after it does not pass.
        EXPECT_NE(run.Out.find(c.Fault + "\n"), std::string::npos) << run.Out;
        EXPECT_EQ(run.Code, c.Code) << run.Out;
    }
}

}  // namespace
}  // namespace tw
