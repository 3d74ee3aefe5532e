// The rows of --aging and --export-payments: each open invoice and each credit a row of the aged
// list with its bucket, the credit's open negative; each journal record a row, with a row under
// it for each invoice it pays or the opening lists; texts guarded against formulas, amounts
// plain decimals, CR LF rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "books/AccountIndex.h"
#include "books/CsvFields.h"
#include "books/ReceivablesCsv.h"
#include "model/Amount.h"
#include "receivables/JournalRecord.h"
#include "receivables/Ledger.h"
#include "receivables/PaymentTerms.h"
#include "support/OpeningRecord.h"

namespace tw {
namespace {

Amount Money(const char* text) {
    return ParseAmount(text);
}

// The last field of each entry marks an invoice settled before the journal began: 1003 comes out
// as an opening-settled row and stays off the aged list. The text "soon" does not read as a date,
// so 1002 gets no due date and no count of days.
JournalRecord Opening() {
    return test::OpeningRecord({2026, 12, 31},
                               {{"1001", "A100", "12/01/26", Money("100.00"), false},
                                {"1002", "B200", "soon", Money("20.00"), false},
                                {"1003", "A100", "12/20/26", Money("50.00"), true}});
}

// A posting to A100 dated 2027-01-02 and due 30 days later. A negative total makes it a credit
// instead of an open invoice, which is how the tests get their credit row.
JournalRecord Posting(std::int64_t number, const char* invoice, const char* total) {
    JournalRecord posting;
    posting.Number = number;
    posting.Kind = JournalKind::Posting;
    posting.Date = {2027, 1, 2};
    posting.Account = "A100";
    posting.Invoice = invoice;
    posting.InvoiceDateText = "01/02/27";
    posting.DueDate = CalendarDate{2027, 2, 1};
    posting.Total = Money(total);
    return posting;
}

JournalRecord Payment(std::int64_t number, const char* amount, std::vector<Allocation> paid) {
    JournalRecord payment;
    payment.Number = number;
    payment.Kind = JournalKind::Payment;
    payment.Date = {2027, 1, 5};
    payment.Account = "A100";
    payment.Total = Money(amount);
    payment.Method = "check";
    payment.Reference = "4411, urgent";
    payment.Allocations = std::move(paid);
    return payment;
}

// Runs records through a Ledger as of one day and returns the CSV rows without a header. The
// ledger is built with default PaymentTerms, which make 12/01/26 fall due on 2026-12-31.
std::string AgingOf(const std::vector<JournalRecord>& records, CalendarDate asOf) {
    AccountIndex companies;
    companies.Add("A100", "Harbor Hardware");
    // The name starts with an equals sign and holds a comma, so one field has to show both the
    // apostrophe that disarms a formula and the quotes that keep the comma inside the field.
    companies.Add("B200", "=Maple, Inc.");
    companies.Sort();
    const Ledger ledger(records, {}, PaymentTerms{});
    std::string out;
    AppendAgingRows(out, ledger.Accounts(asOf), companies);
    return out;
}

TEST(ReceivablesCsv, TheAgedListHasARowForEachOpenInvoiceAndForEachCredit) {
    // The payment takes 30.00 off invoice 1001, and the posting of -15.00 becomes a credit that is
    // not set against any invoice.
    const std::vector<JournalRecord> records = {Opening(), Posting(2, "1004", "-15.00"),
                                                Posting(3, "1005", "40.00"),
                                                Payment(4, "30.00", {{"1001", Money("30.00")}})};
    // After the due date come days past due, total, paid, open and bucket. January 10 is 10 days
    // after 2026-12-31, so 1001 is in 1-30, and 22 days before 2027-02-01, so 1005 shows -22 and
    // is current. The credit follows its account's invoices and fills nothing but the open amount
    // and the bucket.
    EXPECT_EQ(AgingOf(records, {2027, 1, 10}),
              "A100,Harbor Hardware,1001,12/01/26,2026-12-31,10,100.00,30.00,70.00,1-30\r\n"
              "A100,Harbor Hardware,1005,01/02/27,2027-02-01,-22,40.00,0.00,40.00,current\r\n"
              "A100,Harbor Hardware,,,,,,,-15.00,credit\r\n"
              "B200,\"'=Maple, Inc.\",1002,soon,,,20.00,0.00,20.00,date-unknown\r\n");
    // As of the day before the payment and the postings: only what was open then.
    EXPECT_EQ(AgingOf(records, {2027, 1, 1}),
              "A100,Harbor Hardware,1001,12/01/26,2026-12-31,1,100.00,0.00,100.00,1-30\r\n"
              "B200,\"'=Maple, Inc.\",1002,soon,,,20.00,0.00,20.00,date-unknown\r\n");
}

TEST(ReceivablesCsv, EachRecordIsARowAndEachInvoiceItPaysOrListsARowUnderIt) {
    JournalRecord voiding;
    voiding.Number = 5;
    voiding.Kind = JournalKind::Void;
    voiding.Date = {2027, 1, 6};
    voiding.Account = "A100";
    voiding.Total = Money("30.00");
    // The number of the payment being voided, which lands in the voids column of the void's own
    // row.
    voiding.Voids = 4;
    JournalRecord writeOff;
    writeOff.Number = 6;
    writeOff.Kind = JournalKind::WriteOff;
    writeOff.Date = {2027, 1, 7};
    writeOff.Account = "B200";
    writeOff.Invoice = "1002";
    writeOff.Total = Money("20.00");
    // A text starting with a minus is guarded and comes out as '-gone, while the amount -15.00 of
    // posting 2 must stay a plain number.
    writeOff.Reference = "-gone";
    std::string out;
    AppendCsvHeader(out, PaymentsColumns);
    for (const JournalRecord& record :
         {Opening(), Posting(2, "1004", "-15.00"),
          Payment(4, "30.00", {{"1001", Money("20.00")}, {"1005", Money("10.00")}}), voiding,
          writeOff})
        AppendPaymentRows(out, record);
    // Rows under a record repeat its number and put their money in the paid column with the amount
    // left empty, so adding up the amount column does not count a payment twice: 30.00 for payment
    // 4, then 20.00 and 10.00 as paid.
    EXPECT_EQ(out,
              "number,kind,date,account,amount,method,reference,voids,invoice,due_date,paid\r\n"
              "1,opening,2026-12-31,,50.00,,,,,,\r\n"
              "1,opening-open,,A100,,,,,1001,12/01/26,100.00\r\n"
              "1,opening-open,,B200,,,,,1002,soon,20.00\r\n"
              "1,opening-settled,,A100,,,,,1003,12/20/26,50.00\r\n"
              "2,posting,2027-01-02,A100,-15.00,,,,1004,2027-02-01,\r\n"
              "4,payment,2027-01-05,A100,30.00,check,\"4411, urgent\",,,,\r\n"
              "4,allocation,2027-01-05,A100,,,,,1001,,20.00\r\n"
              "4,allocation,2027-01-05,A100,,,,,1005,,10.00\r\n"
              "5,void,2027-01-06,A100,30.00,,,4,,,\r\n"
              "6,writeoff,2027-01-07,B200,20.00,,'-gone,,1002,,\r\n");
}

}  // namespace
}  // namespace tw
