// The report reads each file once, yet its rows come out exactly as a customer-by-customer
// reading gives them: for every customer, and then for every account no customer listed,
// the whole database searched from its first line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "datafiles/CustomerFile.h"
#include "datafiles/DataFileReader.h"
#include "datafiles/PostedInvoiceReader.h"
#include "platform/fake/FakeHost.h"
#include "support/ReportFixtures.h"
#include "support/TempShop.h"

namespace tw::test {
namespace {

using Lines = std::vector<std::string>;

// Cents of a plain stored amount, as the fixtures write them ("$ 10.81" too; a blank line
// taken for an item line has none).
long long CentsOfFixture(std::string_view text) {
    if (text.starts_with("$ "))
        text.remove_prefix(2);
    if (text.empty())
        return 0;
    return std::llround(std::stod(std::string(text)) * 100);
}

std::string CentsLine(long long cents) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%02lld", cents / 100, cents % 100);
    return text;
}

struct Sums {
    long long Tax = 0, Subtotal = 0, Total = 0;
};

// The rows of every posted invoice of exactly `account`, the whole database read through
// record by record, each invoice's total under its rows and the block's after them.
void AddRowsOf(Host& host, const std::string& account, Lines& lines) {
    DataFileReader database(host);
    database.OpenForReading("win_f6.pas");
    PostedInvoiceReader reader(database);
    PostedInvoice invoice;
    Sums block;
    bool anyRow = false;
    while (reader.Next(invoice)) {
        if (invoice.AccountNumber != account || invoice.Items.empty())
            continue;
        Sums sums;
        for (const PostedItemLine& line : invoice.Items) {
            lines.push_back(RowLine(invoice.InvoiceNumber, std::string(line.Quantity),
                                    std::string(line.Code), std::string(line.Description),
                                    std::string(line.Tax), std::string(line.Total),
                                    invoice.InvoiceDate));
            sums.Tax += CentsOfFixture(line.Tax);
        }
        sums.Subtotal = CentsOfFixture(invoice.Items.front().Subtotal);
        sums.Total = CentsOfFixture(invoice.Items.front().GrandTotal);
        lines.push_back(InvoiceTotalLine(invoice.InvoiceNumber, CentsLine(sums.Tax),
                                         CentsLine(sums.Subtotal), CentsLine(sums.Total)));
        block.Tax += sums.Tax;
        block.Subtotal += sums.Subtotal;
        block.Total += sums.Total;
        anyRow = true;
    }
    database.Close();
    if (anyRow) {
        lines.push_back(BlockTotalLine(CentsLine(block.Tax), CentsLine(block.Subtotal),
                                       CentsLine(block.Total)));
    }
}

// Every posted invoice once: how many, and what they add up to.
std::string ReportTotalOf(Host& host) {
    DataFileReader database(host);
    database.OpenForReading("win_f6.pas");
    PostedInvoiceReader reader(database);
    PostedInvoice invoice;
    Sums all;
    int count = 0;
    while (reader.Next(invoice)) {
        ++count;
        for (const PostedItemLine& line : invoice.Items) all.Tax += CentsOfFixture(line.Tax);
        if (!invoice.Items.empty()) {
            all.Subtotal += CentsOfFixture(invoice.Items.front().Subtotal);
            all.Total += CentsOfFixture(invoice.Items.front().GrandTotal);
        }
    }
    database.Close();
    return ReportTotalLine(std::to_string(count) + " posted invoices", CentsLine(all.Tax),
                           CentsLine(all.Subtotal), CentsLine(all.Total));
}

// The straightforward reading, kept here as the reference: the customer file walked
// record by record, and for each customer the database opened again and read through; then
// the database read once more for the accounts no customer listed, in the order of their
// first posting, and read through again for each of them.
Lines CustomerByCustomerReport(Host& host) {
    Lines lines = {"20=INVOICE  REPORT"};
    std::vector<std::string> walked;
    DataFileReader customers(host);
    customers.OpenForReading("win_f1.pas");
    CustomerRecord customer;
    bool more = true;
    while (more) {
        more = ReadNextCustomer(customers, customer);
        walked.push_back(customer.AccountNumber);
        lines.push_back(AccountLine(customer.AccountNumber));
        lines.push_back(CompanyLine(customer.CompanyName));
        lines.push_back(Headings);
        AddRowsOf(host, customer.AccountNumber, lines);
    }
    customers.Close();

    std::vector<std::string> notListed;
    DataFileReader database(host);
    database.OpenForReading("win_f6.pas");
    PostedInvoiceReader reader(database);
    PostedInvoice invoice;
    while (reader.Next(invoice)) {
        const std::string& account = invoice.AccountNumber;
        if (std::find(walked.begin(), walked.end(), account) == walked.end() &&
            std::find(notListed.begin(), notListed.end(), account) == notListed.end())
            notListed.push_back(account);
    }
    database.Close();
    for (const std::string& account : notListed) {
        lines.push_back(AccountLine(account));
        lines.push_back(CompanyLine("(not on file)"));
        lines.push_back(Headings);
        AddRowsOf(host, account, lines);
    }
    lines.push_back(ReportTotalOf(host));
    lines.push_back("620=Page 1 of 1");
    return lines;
}

class ReportOnePassTest : public ::testing::Test {
protected:
    TempShop shop;
    fake::FakeHost host;

    Lines OnePassReport() {
        RecordedPages pages(1000000);
        DrawReport(host, pages);
        EXPECT_EQ(pages.Pages().size(), 1u);
        return pages.Pages().empty() ? Lines{} : TextLines(pages.Pages().front());
    }
};

TEST_F(ReportOnePassTest, MixedShopGivesTheRowsOfTheCustomerByCustomerReading) {
    TempShop::WriteFile("win_f1.pas",
                        CustomerLines("A100", "Acme") + CustomerLines("B200", "Bolt") +
                            CustomerLines("A100", "Acme twice") + CustomerLines("C300", "Cogs") +
                            CustomerLines("a100", "Lower case") + "\r\n\r\n\r\n");
    const FixtureItem one{"1", "C1", "One", "1.00", "0.00", ""};
    const FixtureItem two{"             12", "AB 12", "Two  spaced", "24.00", "1.98", ""};
    TempShop::WriteFile(
        "win_f6.pas",
        InvoiceRecord("1001", "A100", {one, two}, false) +  // no "END"
            InvoiceRecord("1002", "B200", {one}, true, "03/05/94", "*77") +
            InvoiceRecord("1003", "A100", {two, one}) +
            InvoiceRecord("1004", "", {one}) +           // the empty account
            InvoiceRecord("1005", "Z999", {one, two}) +  // no such customer
            InvoiceRecord("1009", "Y888", {two}) +       // nor this one, posted later
            InvoiceRecord("1010", "Z999", {one}) + InvoiceRecord("1006", "A100", {}) +  // no items
            "\r\n" +  // a stray blank line
            InvoiceRecord("1007", "a100", {two}, true, "Saturday 5 March 1994", "*") +
            InvoiceRecord("1008", "B200", {two, one, two}, false));  // ends with the file

    const Lines reference = CustomerByCustomerReport(host);
    EXPECT_EQ(OnePassReport(), reference);
    // The fixture does reach the cases it was made for.
    EXPECT_EQ(
        std::count(reference.begin(), reference.end(),
                   RowLine("1001", "12", "AB 12", "Two  spaced", "1.98", "24.00", "03/05/94")),
        2);
    EXPECT_NE(std::find(reference.begin(), reference.end(),
                        RowLine("1002", "1", "C1", "One", "0.00", "1.00", "03/05/94")),
              reference.end());
    EXPECT_NE(std::find(reference.begin(), reference.end(),
                        RowLine("1004", "1", "C1", "One", "0.00", "1.00", "03/05/94")),
              reference.end());
    EXPECT_EQ(
        std::count(reference.begin(), reference.end(),
                   RowLine("1008", "12", "AB 12", "Two  spaced", "1.98", "24.00", "03/05/94")),
        2);
    // Z999 first posted before Y888, each with its own rows.
    const auto z999 = std::find(reference.begin(), reference.end(), AccountLine("Z999"));
    const auto y888 = std::find(reference.begin(), reference.end(), AccountLine("Y888"));
    ASSERT_LT(z999, y888);
    EXPECT_EQ(z999[1], CompanyLine("(not on file)"));
    EXPECT_EQ(z999[3], RowLine("1005", "1", "C1", "One", "0.00", "1.00", "03/05/94"));
    EXPECT_EQ(z999[6], RowLine("1010", "1", "C1", "One", "0.00", "1.00", "03/05/94"));
}

TEST_F(ReportOnePassTest, GeneratedShopGivesTheRowsOfTheCustomerByCustomerReading) {
    // Enough invoices that the report's own store of texts runs over many of its blocks.
    const GeneratedShop generated = MakeGeneratedShop(60, 4000);
    TempShop::WriteFile("win_f1.pas", generated.Customers);
    TempShop::WriteFile("win_f6.pas", generated.Database);
    const Lines reference = CustomerByCustomerReport(host);
    ASSERT_GT(reference.size(), 5000u);
    EXPECT_EQ(OnePassReport(), reference);
}

}  // namespace
}  // namespace tw::test
