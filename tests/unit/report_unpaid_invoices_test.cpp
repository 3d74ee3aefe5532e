// Unpaid Invoices as drawn: a block per account with its open invoices and its totals in the
// buckets, the shop's totals at the end, figures that add up as they read, and blocks that go
// on over as many pages as they need with nothing overlapping and nothing outside the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/fake/FakeHost.h"
#include "receivables/MoneyText.h"
#include "report/UnpaidInvoices.h"
#include "support/PrintedBoxes.h"
#include "support/ReportFixtures.h"
#include "support/TempShop.h"

namespace tw::test {
namespace {

using Lines = std::vector<std::string>;
// The report's date, used both to work out the days in the test data and as the date handed to the
// drawing. The two must be the same for the drawn days and buckets to agree.
constexpr CalendarDate AsOf{2027, 3, 15};
// The strip at the bottom of a page that only the page number may enter.
constexpr int FootDepth = 25;

Amount Cents(std::int64_t cents) {
    return Amount::FromCents(cents);
}

// Like a ledger's standing for one invoice, but the due date may be missing. Then the days are 0
// and the bucket is DateUnknown, set directly, because 0 days put through BucketOfDays would count
// as a known date. Due on 12/31/26 gives 74 days and the 61-90 bucket.
InvoiceStanding Open(std::string invoice, std::string date, std::optional<CalendarDate> due,
                     std::int64_t total, std::int64_t paid) {
    InvoiceStanding standing;
    standing.Invoice = std::move(invoice);
    standing.InvoiceDateText = std::move(date);
    standing.Due = due;
    standing.Total = Cents(total);
    standing.Paid = Cents(paid);
    standing.Open = Cents(total - paid);
    standing.DaysPastDue = due ? DaysFrom(*due, AsOf) : 0;
    standing.Where = due ? BucketOfDays(standing.DaysPastDue) : Bucket::DateUnknown;
    return standing;
}

// An account as the ledger gives it: its buckets and balance from its invoices and credit.
AccountStanding Account(std::string number, std::vector<InvoiceStanding> invoices,
                        std::int64_t credit = 0) {
    AccountStanding account;
    account.Account = std::move(number);
    account.Credit = Cents(credit);
    // Stored as a positive amount; the report prints it with a minus sign.
    account.Buckets[static_cast<int>(Bucket::Credit)] = account.Credit;
    for (const InvoiceStanding& invoice : invoices) {
        account.Buckets[static_cast<int>(invoice.Where)] += invoice.Open;
        account.Balance += invoice.Open;
    }
    // The credit comes off last and may exceed what is open: no invoices and a credit of 25.00
    // give a balance of -25.00.
    account.Balance = account.Balance - account.Credit;
    // Moved only now, since the loop above still reads the invoices.
    account.OpenInvoices = std::move(invoices);
    return account;
}

class UnpaidInvoicesTest : public ::testing::Test {
protected:
    // Declared before the host, so it is set up first and taken down last.
    TempShop shop;
    fake::FakeHost host;

    // Looks the customers up afresh through the host on each call, so files must be written before
    // it, as SetUp does. It returns each page's drawing operations and expects no page left open.
    std::vector<std::vector<std::string>> Draw(const std::vector<AccountStanding>& accounts,
                                               int height) {
        const CustomersOnFile customers(host);
        RecordedPages pages(height);
        DrawUnpaidInvoices(accounts, customers, AsOf, pages);
        EXPECT_FALSE(pages.Open());
        return pages.Pages();
    }

    // Puts A100 and C300 on file and leaves B200 out, so that its block shows "(not on file)".
    void SetUp() override {
        TempShop::WriteFile("win_f1.pas", CustomerLines("A100", "Acme Tools") +
                                              CustomerLines("C300", "Corner Shop"));
        TempShop::WriteFile("win_f6.pas", "");
    }
};

// The headings are compared whole, and the tests below also use them as landmarks to find bucket
// lines and to see what stands at the foot of a page.
const std::string InvoiceHeadings =
    "40=INVOICE 115=INV DATE 200=DUE DATE 330=DAYS 420=AMOUNT 520=PAID 620=OPEN";
const std::string BucketHeadings =
    "105=Current 175=1-30 245=31-60 315=61-90 385=Over 90 480=Date unknown 550=Credit "
    "620=Balance";

TEST_F(UnpaidInvoicesTest, ListsEachAccountsOpenInvoicesAndItsBucketsThenTheShops) {
    // Three cases: an account with late and current invoices, one with nothing but credit, and one
    // whose invoice has no readable due date. The open amounts make 1,304.50; less 30.00 of credit
    // the shop's balance is 1,274.50.
    const std::vector<AccountStanding> accounts = {
        Account("A100", {Open("1001", "12/01/26", CalendarDate{2026, 12, 31}, 10000, 4000),
                         Open("1004", "03/01/27", CalendarDate{2027, 3, 31}, 123450, 0)}),
        Account("B200", {}, 2500),
        Account("C300", {Open("1002", "sometime", std::nullopt, 1000, 0)}, 500),
    };
    const auto pages = Draw(accounts, TallPage);
    ASSERT_EQ(pages.size(), 1u);
    // B200 keeps its headings and totals though it has no invoice to list, and invoice 1002 shows
    // its date text as stored with the due date and days left blank.
    const Lines expected = {
        "20=UNPAID  INVOICES",
        "620=As of 03/15/27",
        AccountLine("A100"),
        CompanyLine("Acme Tools"),
        InvoiceHeadings,
        "40=1001 115=12/01/26 200=12/31/26 330=74 420=100.00 520=40.00 620=60.00",
        "40=1004 115=03/01/27 200=03/31/27 330=-16 420=1,234.50 520=0.00 620=1,234.50",
        "115=Account total 420=1,334.50 520=40.00 620=1,294.50",
        BucketHeadings,
        "105=1,234.50 175=0.00 245=0.00 315=60.00 385=0.00 480=0.00 550=0.00 620=1,294.50",
        AccountLine("B200"),
        CompanyLine("(not on file)"),
        InvoiceHeadings,
        "115=Account total 420=0.00 520=0.00 620=0.00",
        BucketHeadings,
        "105=0.00 175=0.00 245=0.00 315=0.00 385=0.00 480=0.00 550=-25.00 620=-25.00",
        AccountLine("C300"),
        CompanyLine("Corner Shop"),
        InvoiceHeadings,
        "40=1002 115=sometime 200= 330= 420=10.00 520=0.00 620=10.00",
        "115=Account total 420=10.00 520=0.00 620=10.00",
        BucketHeadings,
        "105=0.00 175=0.00 245=0.00 315=0.00 385=0.00 480=10.00 550=-5.00 620=5.00",
        "115=3 accounts, 3 invoices 420=1,344.50 520=40.00 620=1,304.50",
        BucketHeadings,
        "105=1,234.50 175=0.00 245=0.00 315=60.00 385=0.00 480=10.00 550=-30.00 620=1,274.50",
        "620=Page 1 of 1",
    };
    EXPECT_EQ(TextLines(pages[0]), expected);
    EXPECT_EQ(FirstOverlap(pages[0]), "");
}

// Many accounts with many invoices each, on pages of several heights.
std::vector<AccountStanding> ManyAccounts() {
    std::vector<AccountStanding> accounts;
    // A fixed seed gives the same accounts on every run, so a failure can be repeated. One more or
    // one fewer call of next changes all the data after it.
    unsigned seed = 11;
    auto next = [&seed](unsigned range) {
        // The unsigned product wraps around by design. The low eight bits are dropped because in a
        // generator of this kind they repeat after few steps. The result runs from 0 to range - 1,
        // so range must not be 0.
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % range;
    };
    // Thirty accounts of at most eight invoices stay within 2000 to 2239. The page test relies on
    // that: it knows invoice rows by the leading 2 and reads four digits.
    int number = 2000;
    for (int a = 0; a < 30; ++a) {
        std::vector<InvoiceStanding> invoices;
        // From 0 to 8, so some accounts may have no invoice at all.
        const unsigned count = next(9);
        for (unsigned i = 0; i < count; ++i) {
            const std::int64_t total = 100 + next(900000);
            std::optional<CalendarDate> due;
            // About one in eight has no due date. The others fall between 40 days after AsOf and
            // 159 days before it, which reaches from Current to Over 90.
            if (next(8) != 0)
                due = AddDays(AsOf, 40 - static_cast<int>(next(200)));
            // About one in three is paid by a third, rounded down, so something stays open on
            // every invoice.
            invoices.push_back(Open(std::to_string(number++), "01/01/27", due, total,
                                    next(3) == 0 ? total / 3 : 0));
        }
        accounts.push_back(
            Account("K" + std::to_string(a), invoices, next(4) == 0 ? next(50000) : 0));
    }
    return accounts;
}

// The figures of a bucket line, in cents.
std::vector<std::int64_t> Figures(const std::string& line) {
    std::vector<std::int64_t> cents;
    std::size_t at = 0;
    while ((at = line.find('=', at)) != std::string::npos) {
        // Takes the text from after "=" up to the next blank. In the last column there is no
        // blank, and the huge count that results is cut off by substr at the end of the line.
        std::string text = line.substr(at + 1, line.find(' ', at) - at - 1);
        text.erase(std::remove(text.begin(), text.end(), ','), text.end());
        Amount value;
        // The sign is set aside while the amount is read and put back afterwards: "-1,234.50"
        // loses its comma, is read as 1234.50 and ends as -123450.
        const bool negative = !text.empty() && text[0] == '-';
        EXPECT_TRUE(ReadAmount(negative ? text.substr(1) : text, value)) << line;
        cents.push_back((negative ? -1 : 1) *
                        static_cast<std::int64_t>(value.InUnits() / Amount::UnitsPerCent));
        // Steps past this "=", or the search would find it again for ever.
        ++at;
    }
    return cents;
}

// Adds up the printed figures themselves, read back from the page, and not the amounts that went
// in. So a figure that is rounded or placed wrongly shows up even when the ledger's sums are
// right.
TEST_F(UnpaidInvoicesTest, EveryBucketLineAddsUpToItsBalanceAndTheShopsToTheAccounts) {
    const std::vector<AccountStanding> accounts = ManyAccounts();
    const Lines lines = TextLines(Draw(accounts, TallPage).front());
    std::vector<std::vector<std::int64_t>> buckets;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        // The figures stand on the line right below their headings; the loop stops one short so
        // that this line exists.
        if (lines[i] == BucketHeadings)
            buckets.push_back(Figures(lines[i + 1]));
    }
    // One bucket line for each account and one for the shop, 31 in all. It also guards the
    // indexing of accounts below.
    ASSERT_EQ(buckets.size(), accounts.size() + 1);
    // Eight columns: seven buckets, then the balance. This local hides the fixture's member of the
    // same name.
    std::vector<std::int64_t> shop(8, 0);
    for (std::size_t a = 0; a < buckets.size(); ++a) {
        ASSERT_EQ(buckets[a].size(), 8u);
        std::int64_t sum = 0;
        // A plain sum is enough because the credit is printed negative: 1,234.50 + 60.00 + 10.00 -
        // 30.00 = 1,274.50 in the test above.
        for (std::size_t b = 0; b < 7; ++b) sum += buckets[a][b];
        EXPECT_EQ(sum, buckets[a][7]) << "bucket line " << a;
        // The last line is the shop's own and must stay out of the sum it is compared with.
        if (a < accounts.size()) {
            EXPECT_EQ(buckets[a][7], static_cast<std::int64_t>(accounts[a].Balance.InUnits() /
                                                               Amount::UnitsPerCent))
                << accounts[a].Account;
            for (std::size_t b = 0; b < 8; ++b) shop[b] += buckets[a][b];
        }
    }
    EXPECT_EQ(buckets.back(), shop);
}

// Adds a page height as parameter and takes over the files and Draw from the plain fixture.
class UnpaidInvoicesPagesTest : public UnpaidInvoicesTest,
                                public ::testing::WithParamInterface<int> {};

TEST_P(UnpaidInvoicesPagesTest, GoOnOverPagesWithEveryInvoiceOnceAndNothingOverlapping) {
    const int height = GetParam();
    const std::vector<AccountStanding> accounts = ManyAccounts();
    const auto pages = Draw(accounts, height);
    ASSERT_GT(pages.size(), 1u);
    Lines rows;
    std::string account;  // of the block begun last
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const Lines lines = TextLines(pages[p]);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(),
                  "620=Page " + std::to_string(p + 1) + " of " + std::to_string(pages.size()));
        EXPECT_EQ(FirstOverlap(pages[p]), "") << "page " << p + 1;
        for (const TextBox& box : TextBoxes(pages[p])) {
            // The top edge of a page is 0 and heights fall below it, so a positive top would lie
            // off the page.
            EXPECT_LE(box.Top, 0) << box.Text;
            if (box.Text.rfind("Page ", 0) != 0) {
                EXPECT_GE(box.Bottom, -height + FootDepth) << box.Text << " on page " << p + 1;
            }
        }
        // A page begins with a block's head: the block the last page ended in, marked
        // "(continued)", or the next one; or with the shop's totals.
        const std::string head = "40=Account No.: 140=";
        // This must run before the loop below, while account still names the block that the last
        // page ended in. The search for the blank starts after the head, which has blanks of its
        // own.
        if (p > 0 && lines[0].find("(continued)") != std::string::npos) {
            EXPECT_EQ(lines[0].substr(0, lines[0].find(' ', head.size())), head + account)
                << "page " << p + 1;
        } else if (p > 0) {
            EXPECT_TRUE(lines[0].rfind(head, 0) == 0 || lines[0].rfind("115=30 accounts", 0) == 0)
                << "page " << p + 1 << " begins with " << lines[0];
        }
        // A page may hold several heads; the last one wins and is what the next page may continue.
        for (const std::string& line : lines) {
            if (line.rfind(head, 0) == 0)
                account = line.substr(head.size(), line.find(' ', head.size()) - head.size());
        }
        for (const std::string& line : lines) {
            // Cuts the four digits out of a row: "40=2017 115=..." gives "2017".
            if (line.rfind("40=2", 0) == 0)
                rows.push_back(line.substr(3, 4));
        }
        // No page ends with a head that has nothing under it.
        const std::string& last = lines[lines.size() - 2];
        // The very last line is the page number, so this looks at the one above it.
        EXPECT_NE(last, InvoiceHeadings) << "page " << p + 1;
        EXPECT_NE(last, BucketHeadings) << "page " << p + 1;
    }
    Lines expected;
    for (const AccountStanding& a : accounts) {
        for (const InvoiceStanding& invoice : a.OpenInvoices) expected.push_back(invoice.Invoice);
    }
    // Compares numbers and order over all pages together, so an invoice that is lost, doubled or
    // out of place at a page break fails.
    EXPECT_EQ(rows, expected);
}

// From a short page that breaks often to a tall one; the test itself demands more than one page
// even at 1000.
INSTANTIATE_TEST_SUITE_P(Heights, UnpaidInvoicesPagesTest, ::testing::Values(260, 400, 1000),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // Gives names such as Height260; a test name may hold only letters,
                             // digits and underscores.
                             return "Height" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace tw::test
