// The receivables journal: every kind of record written and read back, what a reader makes of
// a record cut off at the end or damaged, the safe append and the creation with the opening.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "receivables/JournalFile.h"
#include "support/ShopTest.h"

namespace tw {
namespace {

using JournalTest = test::ShopTest;

Amount Cents(std::int64_t cents) {
    return Amount::FromCents(cents);
}

// One record of every kind, numbered 1 up, as the commands make them.
std::vector<JournalRecord> OneOfEveryKind() {
    std::vector<JournalRecord> records(8);
    JournalRecord& opening = records[0];
    opening.Kind = JournalKind::Opening;
    opening.Date = {2027, 1, 3};
    opening.OpeningChoice = "settled-to 2026-12-31";
    opening.Opening = {{"1001", "A1", "12/30/26", Cents(12345), true},
                       {"1002", "B 2", "not a date", Cents(-500), false}};
    opening.Total = Cents(12345);
    JournalRecord& posting = records[1];
    posting.Kind = JournalKind::Posting;
    posting.Date = {2027, 1, 4};
    posting.Account = "A1";
    posting.Total = Cents(-1250);
    posting.Invoice = "1003";
    posting.InvoiceDateText = "01/04/27";
    posting.DueDate = CalendarDate{2027, 2, 3};
    JournalRecord& payment = records[2];
    payment.Kind = JournalKind::Payment;
    payment.Date = {2027, 1, 5};
    payment.Account = "A1";
    payment.Total = Cents(20000);
    payment.Method = "check";
    payment.Reference = "No. 4711 \xe9t\xe9";  // Latin-1
    payment.Allocations = {{"1003", Cents(100)}, {"1001", Cents(5050)}};
    JournalRecord& credit = records[3];
    credit.Kind = JournalKind::Credit;
    credit.Date = {2027, 1, 6};
    credit.Account = "A1";
    credit.Allocations = {{"1003", Cents(700)}};
    credit.Total = Cents(700);
    JournalRecord& refund = records[4];
    refund.Kind = JournalKind::Refund;
    refund.Date = {2027, 1, 7};
    refund.Account = "A1";
    refund.Total = Cents(1);
    refund.Method = "transfer";
    JournalRecord& writeOff = records[5];
    writeOff.Kind = JournalKind::WriteOff;
    writeOff.Date = {2027, 1, 8};
    writeOff.Account = "B 2";
    writeOff.Total = Cents(3);
    writeOff.Invoice = "1002";
    writeOff.Reference = "a few cents";
    JournalRecord& voiding = records[6];
    voiding.Kind = JournalKind::Void;
    voiding.Date = {2027, 1, 9};
    voiding.Account = "A1";
    voiding.Total = Cents(-1250);
    voiding.Voids = 2;
    JournalRecord& cleared = records[7];
    cleared.Kind = JournalKind::Cleared;
    cleared.Date = {2027, 1, 10};
    for (std::size_t i = 0; i < records.size(); ++i) records[i].Number = static_cast<int>(i) + 1;
    return records;
}

std::string TextOf(const std::vector<JournalRecord>& records) {
    std::string text;
    for (const JournalRecord& record : records) text += JournalRecordText(record);
    return text;
}

TEST_F(JournalTest, EveryKindIsWrittenAsItsLinesAndReadBackTheSame) {
    const std::vector<JournalRecord> records = OneOfEveryKind();
    EXPECT_EQ(JournalRecordText(records[2]),
              "#3\r\npayment\r\n2027-01-05\r\nA1\r\n200.00\r\ncheck\r\nNo. 4711 \xe9t\xe9\r\n2\r\n"
              "1003\r\n1.00\r\n1001\r\n50.50\r\n");
    EXPECT_EQ(JournalRecordText(records[6]), "#7\r\nvoid\r\n2027-01-09\r\nA1\r\n-12.50\r\n2\r\n");
    EXPECT_EQ(JournalRecordText(records[7]), "#8\r\ncleared\r\n2027-01-10\r\n\r\n0.00\r\n");
    Write("receivables-journal.pas", TextOf(records));
    const JournalRead read = ReadJournal(host);
    EXPECT_TRUE(read.Faults.empty()) << read.Faults.front().Text;
    EXPECT_FALSE(read.CutOffAtEnd);
    ASSERT_EQ(read.Records.size(), records.size());
    int line = 1;
    for (std::size_t i = 0; i < records.size(); ++i) {
        JournalRecord expected = records[i];
        expected.FirstLine = line;
        EXPECT_EQ(read.Records[i], expected) << KindWord(records[i].Kind);
        const std::string text = JournalRecordText(records[i]);
        line += static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    }
}

TEST(JournalRecordText, AFieldThatCouldNotBeReadBackIsNeverWritten) {
    const std::vector<JournalRecord> records = OneOfEveryKind();
    auto broken = [&](int index, auto change) {
        JournalRecord record = records[index];
        change(record);
        return JournalRecordText(record);
    };
    EXPECT_EQ(broken(2, [](JournalRecord& r) { r.Reference = "#4711"; }), "");
    EXPECT_EQ(broken(2, [](JournalRecord& r) { r.Reference = "two\r\nlines"; }), "");
    EXPECT_EQ(broken(2, [](JournalRecord& r) { r.Reference = "tab\there"; }), "");
    EXPECT_EQ(broken(2, [](JournalRecord& r) { r.Method = "bitcoin"; }), "");
    EXPECT_EQ(broken(2, [](JournalRecord& r) { r.Account = ""; }), "");
    EXPECT_EQ(broken(2, [](JournalRecord& r) { r.Total = Cents(-1); }), "");
    EXPECT_EQ(broken(2, [](JournalRecord& r) { r.Total = Cents(100); }), "");  // applies more
    EXPECT_EQ(broken(3, [](JournalRecord& r) { r.Total = Cents(701); }), "");  // not the sum
    EXPECT_EQ(broken(5, [](JournalRecord& r) { r.Reference = "#why"; }), "");
    EXPECT_EQ(broken(1, [](JournalRecord& r) { r.Invoice = ""; }), "");
    EXPECT_EQ(broken(0, [](JournalRecord& r) { r.Total = Cents(1); }), "");
    EXPECT_EQ(broken(0, [](JournalRecord& r) { r.OpeningChoice = "closed"; }), "");
    EXPECT_EQ(broken(6, [](JournalRecord& r) { r.Number = 0; }), "");
    EXPECT_TRUE(IsJournalText("a # inside"));
    EXPECT_TRUE(IsJournalText(""));
    EXPECT_FALSE(IsJournalText("#"));
    EXPECT_FALSE(IsJournalText("\x85"));
}

TEST_F(JournalTest, ARecordCutOffAtTheEndIsLeftOutAndFlaggedNeverAFault) {
    const std::vector<JournalRecord> records = OneOfEveryKind();
    const std::string whole = TextOf({records[0], records[1]});
    const std::string last = JournalRecordText(records[2]);
    // Every cut of the last record: short of a line, or of a line's end (a lone CR ends a
    // line as it does in every shop file, so a cut just after one leaves a whole line).
    for (std::size_t cut = 1; cut < last.size(); ++cut) {
        if (last[cut - 1] == '\r')
            continue;
        Write("receivables-journal.pas", whole + last.substr(0, cut));
        const JournalRead read = ReadJournal(host);
        EXPECT_TRUE(read.CutOffAtEnd) << cut;
        EXPECT_TRUE(read.Faults.empty()) << cut << ": " << read.Faults.front().Text;
        EXPECT_EQ(read.Records.size(), 2u) << cut;
    }
    Write("receivables-journal.pas", whole + last);
    EXPECT_FALSE(ReadJournal(host).CutOffAtEnd);
}

TEST_F(JournalTest, ARecordThatDoesNotReadIsAFaultAtItsLineAndTheOthersStillRead) {
    const std::vector<JournalRecord> records = OneOfEveryKind();
    const std::string first = JournalRecordText(records[0]);  // 17 lines
    const std::string last = JournalRecordText(records[7]);
    const struct {
        std::string Middle;
        int Line;
        const char* Says;
        std::size_t Records = 2;  // the first and the last, and a middle one that reads
    } cases[] = {
        {"#2\r\npayment\r\n2027-02-30\r\nA1\r\n1.00\r\ncash\r\n\r\n0\r\n", 20, "no date"},
        {"#2\r\nbonus\r\n2027-02-03\r\nA1\r\n1.00\r\n", 19, "no kind"},
        {"#2\r\nrefund\r\n2027-02-03\r\nA1\r\n1,00\r\ncash\r\n\r\n", 22, "no amount"},
        {"#2\r\nrefund\r\n2027-02-03\r\nA1\r\n1.00\r\ncash\r\n", 18, "ends before"},
        {"#2\r\nrefund\r\n2027-02-03\r\nA1\r\n1.00\r\ncash\r\nr\r\nmore\r\n", 25,
         "follows the end of record 2", 3},
        {"#2\r\npayment\r\n2027-02-03\r\nA1\r\n1.00\r\ncash\r\n\r\n1\r\n1003\r\n2.00\r\n", 27,
         "more than"},
        {"#2\r\nvoid\r\n2027-02-03\r\nA1\r\n1.00\r\nseven\r\n", 23, "no record number"},
        {"#x2\r\nvoid\r\n", 18, "marker"},
        {"#1\r\ncleared\r\n2027-02-03\r\n\r\n0.00\r\n", 18, "numbers must go up"},
        {"stray\r\n", 18, "follows the end of record 1"},
    };
    for (const auto& c : cases) {
        Write("receivables-journal.pas", first + c.Middle + last);
        const JournalRead read = ReadJournal(host);
        ASSERT_EQ(read.Faults.size(), 1u) << c.Middle;
        EXPECT_EQ(read.Faults[0].Line, c.Line) << c.Middle << read.Faults[0].Text;
        EXPECT_NE(read.Faults[0].Text.find(c.Says), std::string::npos) << read.Faults[0].Text;
        ASSERT_EQ(read.Records.size(), c.Records) << c.Middle;
        EXPECT_EQ(read.Records.back().Kind, JournalKind::Cleared);
        EXPECT_FALSE(read.CutOffAtEnd);
    }
}

TEST_F(JournalTest, AnAbsurdlyLongLineIsCutAndNamedAndALongRunOfLinesIsPassedOver) {
    const std::vector<JournalRecord> records = OneOfEveryKind();
    std::string refund = JournalRecordText(records[4]);
    refund.insert(refund.find("transfer\r\n") + 10, std::string(5'000'000, 'r'));
    std::string extra;
    for (int i = 0; i < 200'000; ++i) extra += "x\r\n";
    Write("receivables-journal.pas", JournalRecordText(records[0]) + refund +
                                         JournalRecordText(records[5]) + extra +
                                         JournalRecordText(records[7]));
    const JournalRead read = ReadJournal(host);
    ASSERT_EQ(read.Faults.size(), 2u);
    EXPECT_EQ(read.Faults[0].Line, 18);
    EXPECT_NE(read.Faults[0].Text.find("line 24 is longer than 512"), std::string::npos)
        << read.Faults[0].Text;
    EXPECT_EQ(read.Faults[1].Line, 32);
    EXPECT_NE(read.Faults[1].Text.find("follows the end"), std::string::npos);
    ASSERT_EQ(read.Records.size(), 3u);  // the write-off stands; its lines after it do not
    EXPECT_EQ(read.Records[2].Kind, JournalKind::Cleared);
    EXPECT_EQ(read.Records[2].FirstLine, 32 + 200'000);
}

TEST_F(JournalTest, AppendsGoWholeAfterALastLineWithoutItsEndAndNoJournalIsNoRecords) {
    EXPECT_FALSE(JournalExists(host));
    EXPECT_TRUE(ReadJournal(host).Records.empty());
    const std::vector<JournalRecord> records = OneOfEveryKind();
    ASSERT_TRUE(CreateJournalWithOpening(host, records[0]));
    EXPECT_TRUE(JournalExists(host));
    EXPECT_FALSE(Exists("spare.pas"));
    ASSERT_TRUE(AppendJournalRecord(host, records[1]));
    // An editor's last line without its end, and its Ctrl-Z, do not glue records together.
    Write("receivables-journal.pas", Read("receivables-journal.pas") + "\x1a");
    ASSERT_TRUE(AppendJournalRecord(host, records[2]));
    EXPECT_EQ(Read("receivables-journal.pas"), TextOf({records[0], records[1], records[2]}));
    JournalRecord refused = records[3];
    refused.Total = Cents(1);
    EXPECT_FALSE(AppendJournalRecord(host, refused));
    EXPECT_FALSE(CreateJournalWithOpening(host, records[1]));  // no opening
    JournalRecord second = records[0];
    second.Number = 2;
    EXPECT_FALSE(CreateJournalWithOpening(host, second)) << "the opening is always record 1";
    EXPECT_EQ(ReadJournal(host).Records.size(), 3u);
}

TEST_F(JournalTest, TheOpeningAndTheRecordsAfterItAreMadeAtOnceOrNotAtAll) {
    const std::vector<JournalRecord> records = OneOfEveryKind();
    JournalRecord refused = records[3];
    refused.Total = Cents(1);
    const JournalRecord withRefused[] = {records[1], refused};
    EXPECT_FALSE(CreateJournalWithOpening(host, records[0], withRefused));
    EXPECT_FALSE(JournalExists(host)) << "a record without text leaves no journal at all";
    const JournalRecord after[] = {records[1], records[2]};
    ASSERT_TRUE(CreateJournalWithOpening(host, records[0], after));
    EXPECT_EQ(Read("receivables-journal.pas"), TextOf({records[0], records[1], records[2]}));
    EXPECT_FALSE(Exists("spare.pas"));
}

TEST_F(JournalTest, TheOpeningNeverReplacesAJournalThatExists) {
    const std::vector<JournalRecord> records = OneOfEveryKind();
    Write("receivables-journal.pas", TextOf({records[0], records[1]}));
    host.Answer(fake::Message("Runtime error 5 at 0005:0040.").Ok());
    EXPECT_EQ(test::EndCode([&] { CreateJournalWithOpening(host, records[0]); }), 5);
    EXPECT_EQ(Read("receivables-journal.pas"), TextOf({records[0], records[1]}));
    EXPECT_FALSE(Exists("spare.pas"));
}

}  // namespace
}  // namespace tw
