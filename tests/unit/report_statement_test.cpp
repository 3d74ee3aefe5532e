// The statement as drawn: the bill-to as the invoice shows it, the account's facts, its open
// invoices, where its credit came from, its buckets, the balance due in the grand total's
// font, and the records of the last 90 days by number; on as many pages as it needs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/FakeHost.h"
#include "report/Statement.h"
#include "support/PrintedBoxes.h"
#include "support/ReportFixtures.h"
#include "support/TempShop.h"

namespace tw::test {
namespace {

using Lines = std::vector<std::string>;
// The statement's date, fixed so that the days and buckets never hang on the day the test runs. A
// due date of 02/01/27 lies 42 days before it, and one of 04/01/27 gives -17.
constexpr CalendarDate AsOf{2027, 3, 15};

// Builds a standing whose derived fields agree with each other: the open amount is total less
// paid, and the bucket follows from the days between the due date and AsOf. With a total of 50000
// and 20000 paid, 300.00 stays open; due on 02/01/27 it is 42 days late and falls in 31-60.
InvoiceStanding Open(std::string invoice, CalendarDate due, std::int64_t total, std::int64_t paid) {
    InvoiceStanding standing;
    standing.Invoice = std::move(invoice);
    standing.InvoiceDateText = "01/02/27";
    standing.Due = due;
    standing.Total = Amount::FromCents(total);
    standing.Paid = Amount::FromCents(paid);
    standing.Open = Amount::FromCents(total - paid);
    standing.DaysPastDue = DaysFrom(due, AsOf);
    standing.Where = BucketOfDays(standing.DaysPastDue);
    return standing;
}

// Fills just what the records here have in common. The caller adds what belongs to the kind
// (invoice, method, allocations, the voided number) through Records.back() right after the push.
JournalRecord Record(std::int64_t number, JournalKind kind, CalendarDate date, std::int64_t cents) {
    JournalRecord record;
    record.Number = number;
    record.Kind = kind;
    record.Date = date;
    record.Account = "A100";
    record.Total = Amount::FromCents(cents);
    return record;
}

// Keeps the records alive beside the facts, since Facts.Recent points into Records. Moving a Shop
// keeps those pointers good, as the vector hands over its storage; a copy's Recent would still
// point at the records of the Shop it was copied from.
struct Shop {
    std::vector<JournalRecord> Records;
    StatementFacts Facts;
};

// Account A100 owes 1001 in part and 1005 whole, has 15.00 of credit from an overpayment, and
// its payment 3 was voided by record 4.
Shop SampleStatement(std::size_t moreInvoices = 0) {
    Shop shop;
    StatementFacts& facts = shop.Facts;
    facts.Account = "A100";
    facts.BillTo =
        CustomerRecord{"A100", "Acme Tools", "PO Box 12", "1 Main Street", "Town, ST 00001"};
    facts.AsOf = AsOf;
    facts.Terms = "Net 30";
    AccountStanding& standing = facts.Standing;
    standing.Account = "A100";
    standing.OpenInvoices = {Open("1001", {2027, 2, 1}, 50000, 20000),
                             Open("1005", {2027, 4, 1}, 12345, 0)};
    // Added before the sums below, so that the extra invoices count in the buckets and the balance
    // too. Each is 1.00, not yet due, and numbered from 2000 up.
    for (std::size_t i = 0; i < moreInvoices; ++i)
        standing.OpenInvoices.push_back(Open(std::to_string(2000 + i), {2027, 4, 1}, 100, 0));
    // Without extra invoices this puts 300.00 in 31-60 and 123.45 in Current, and makes the
    // balance 423.45 before the credit comes off.
    for (const InvoiceStanding& invoice : standing.OpenInvoices) {
        standing.Buckets[static_cast<int>(invoice.Where)] += invoice.Open;
        standing.Balance += invoice.Open;
    }
    standing.Credit = Amount::FromCents(1500);
    // The credit is kept as a positive amount in its bucket, though the page shows it as -15.00.
    // So it has to be taken from the balance, not added: 423.45 - 15.00 = 408.45.
    standing.Buckets[static_cast<int>(Bucket::Credit)] = standing.Credit;
    standing.Balance = standing.Balance - standing.Credit;
    // What is left of payment 2: its 215.00 less the 200.00 that its allocation below puts on
    // invoice 1001.
    facts.Credits = {{2, "payment 2", {2027, 3, 1}, Amount::FromCents(1500)}};

    shop.Records.push_back(Record(1, JournalKind::Posting, {2027, 1, 2}, 50000));
    shop.Records.back().Invoice = "1001";
    shop.Records.push_back(Record(2, JournalKind::Payment, {2027, 3, 1}, 21500));
    shop.Records.back().Method = "check";
    shop.Records.back().Reference = "1234";
    // The same 200.00 that stands as paid on invoice 1001 above; the two must change together, or
    // the records no longer explain the invoice's figures.
    shop.Records.back().Allocations = {{"1001", Amount::FromCents(20000)}};
    shop.Records.push_back(Record(3, JournalKind::Payment, {2027, 3, 2}, 1000));
    shop.Records.back().Method = "cash";
    shop.Records.push_back(Record(4, JournalKind::Void, {2027, 3, 3}, 1000));
    // Names the payment this record cancels. The same number goes into facts.Voided below, and
    // payment 3 is drawn with "(voided)" after its method.
    shop.Records.back().Voids = 3;
    for (std::size_t i = 0; i < moreInvoices; ++i) {
        // One posting for each extra invoice, with numbers going on from the four fixed records:
        // the first is record 5 for invoice 2000.
        shop.Records.push_back(Record(5 + i, JournalKind::Posting, {2027, 3, 2}, 100));
        shop.Records.back().Invoice = std::to_string(2000 + i);
    }
    // The pointers are taken after the last push_back, because a growing vector moves its records
    // and would leave earlier pointers dangling.
    for (const JournalRecord& record : shop.Records) facts.Recent.push_back(&record);
    facts.Voided = {3};
    return shop;
}

// Draws into recorded pages of the given height and returns each page as its list of drawing
// operations. It also expects that the drawing closed its last page.
std::vector<std::vector<std::string>> Draw(const StatementFacts& facts, int height) {
    RecordedPages pages(height);
    DrawStatement(facts, pages);
    EXPECT_FALSE(pages.Open());
    return pages.Pages();
}

TEST(Statement, ShowsTheBillToTheOpenInvoicesTheCreditTheBalanceAndTheRecentRecords) {
    const Shop shop = SampleStatement();
    const auto pages = Draw(shop.Facts, TallPage);
    // Stops the test here if the count is off, since everything below reads pages[0].
    ASSERT_EQ(pages.size(), 1u);
    // Each string is one line of text as "position=text" pairs from left to right, so both the
    // wording and the columns are held fast.
    const Lines expected = {
        "20=STATEMENT",
        "620=As of 03/15/27",
        "30=BILL TO:",
        "40=Acme Tools",
        "40=PO Box 12",
        "40=1 Main Street",
        "40=Town, ST 00001",
        "510=Account Number: 515=A100",
        "510=Statement Date: 515=03/15/27",
        "510=Terms: 515=Net 30",
        "40=OPEN INVOICES",
        "40=INVOICE 115=INV DATE 200=DUE DATE 330=DAYS 420=AMOUNT 520=PAID 620=OPEN",
        "40=1001 115=01/02/27 200=02/01/27 330=42 420=500.00 520=200.00 620=300.00",
        "40=1005 115=01/02/27 200=04/01/27 330=-17 420=123.45 520=0.00 620=123.45",
        "115=Totals 420=623.45 520=200.00 620=423.45",
        "105=Current 175=1-30 245=31-60 315=61-90 385=Over 90 480=Date unknown 550=Credit "
        "620=Balance",
        "105=123.45 175=0.00 245=300.00 315=0.00 385=0.00 480=0.00 550=-15.00 620=408.45",
        "40=CREDIT",
        "40=RECORD 115=DATE 200=FROM 620=LEFT",
        "40=2 115=03/01/27 200=payment 2 620=15.00",
        "300=BALANCE DUE",
        "620=408.45",
        "40=RECORDS OF THE LAST 90 DAYS",
        "40=RECORD 115=DATE 200=KIND 275=DETAILS 620=AMOUNT",
        "40=1 115=01/02/27 200=posting 275=invoice 1001 620=500.00",
        "40=2 115=03/01/27 200=payment 275=check 1234 to 1001 620=215.00",
        "40=3 115=03/02/27 200=payment 275=cash (voided) 620=10.00",
        "40=4 115=03/03/27 200=void 275=voids record 3 620=10.00",
        "620=Page 1 of 1",
    };
    EXPECT_EQ(TextLines(pages[0]), expected);
    EXPECT_EQ(FirstOverlap(pages[0]), "");
    // The balance due stands out as an invoice's grand total: in its 22-high bold, under a
    // heavy rule, right-aligned at the rules' end under the Balance column's figure.
    const auto figure = std::find_if(pages[0].rbegin(), pages[0].rend(), [](const std::string& op) {
        return op.find("\"408.45\"") != std::string::npos && op.rfind("text 620", 0) == 0;
    });
    ASSERT_NE(figure, pages[0].rend());
    // Going on in the same reversed direction finds the nearest font operation recorded before the
    // figure, which is the font it was drawn in.
    const auto font = std::find_if(figure, pages[0].rend(),
                                   [](const std::string& op) { return op.rfind("font ", 0) == 0; });
    ASSERT_NE(font, pages[0].rend());
    // Only the start of the operation is compared, the height and the weight; whatever follows the
    // second slash may differ.
    EXPECT_EQ(font->rfind("font 22/800/", 0), 0u) << *font;
}

TEST(Statement, GoesOnOverPagesUnderItsSectionsMarkedContinued) {
    // Forty more invoices and as many postings, so that both lists are long enough to break across
    // pages of height 400.
    const Shop shop = SampleStatement(40);
    const int height = 400;
    const auto pages = Draw(shop.Facts, height);
    ASSERT_GT(pages.size(), 2u);
    std::size_t invoiceRows = 0;
    std::size_t recordRows = 0;
    bool continuedInvoices = false;
    bool continuedRecords = false;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const Lines lines = TextLines(pages[p]);
        EXPECT_EQ(lines.back(),
                  "620=Page " + std::to_string(p + 1) + " of " + std::to_string(pages.size()));
        EXPECT_EQ(FirstOverlap(pages[p]), "") << "page " << p + 1;
        for (const TextBox& box : TextBoxes(pages[p])) {
            // Heights run downward from 0 as negative numbers, so on a page of 400 no text may
            // reach below -375. The page number alone may stand in that bottom strip.
            if (box.Text.rfind("Page ", 0) != 0) {
                EXPECT_GE(box.Bottom, -height + 25) << box.Text << " on page " << p + 1;
            }
        }
        for (const std::string& line : lines) {
            // The extra invoices are 2000 to 2039, but record 2, its credit line and records 20 to
            // 29 also begin with "40=2". The invoice date 01/02/27 tells them apart, since those
            // lines carry dates in March.
            invoiceRows += line.rfind("40=2", 0) == 0 && line.find(" 115=01/02/27") != line.npos;
            // Matches the postings of invoices 2000 to 2039; record 1 reads "invoice 1001" and is
            // not counted.
            recordRows += line.find(" 275=invoice 2") != std::string::npos;
            // The first page is left out, as nothing can be continued there. One later page with
            // the marked heading is enough.
            continuedInvoices |= p > 0 && line == "40=OPEN INVOICES (continued)";
            continuedRecords |= p > 0 && line == "40=RECORDS OF THE LAST 90 DAYS (continued)";
        }
    }
    // A row lost at a page break would make the count fall short of 40, and one drawn again on the
    // next page would push it over.
    EXPECT_EQ(invoiceRows, 40u);
    EXPECT_EQ(recordRows, 40u);
    EXPECT_TRUE(continuedInvoices);
    EXPECT_TRUE(continuedRecords);
}

}  // namespace
}  // namespace tw::test
