// The arithmetic of an invoice against a table made by an independent reference (exact
// fractions, an exact half rounded away from zero): tests/data/exact_amounts.txt, written by
// tests/data/make_exact_amounts.py from a fixed seed.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/CurrentInvoice.h"

namespace tw {
namespace {

// An empty field between two tabs is kept, but a tab at the end of the line adds none, so a line
// whose last field is empty comes out one field short and ReadTable reports it.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
    return fields;
}

// Rows and Totals keep the whole split line with its letter at index 0, so in a row the quantity
// is at 1 and the tax at 5. Totals stays empty until a "T" line is read.
struct TableInvoice {
    int Line = 0;  // of its "I" line in the table
    std::string Rate;
    std::vector<std::vector<std::string>> Rows;  // R quantity price taxable total tax
    std::vector<std::string> Totals;             // T subtotal tax grand
};

std::vector<TableInvoice> ReadTable(const std::string& path) {
    // A file that cannot be opened gives no failure here, just an empty vector for the caller to
    // notice.
    std::ifstream in(path);
    std::vector<TableInvoice> invoices;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        const std::vector<std::string> fields = Fields(line);
        if (fields.size() == 2 && fields[0] == "I")
            invoices.push_back({number, fields[1], {}, {}});
        else if (fields.size() == 6 && fields[0] == "R" && !invoices.empty())
            invoices.back().Rows.push_back(fields);
        else if (fields.size() == 4 && fields[0] == "T" && !invoices.empty())
            invoices.back().Totals = fields;
        else
            ADD_FAILURE() << path << ":" << number << ": not a line of the table";
    }
    return invoices;
}

TEST(ExactAmounts, EveryInvoiceOfTheReferenceTableComesOutToTheCent) {
    const std::string path = std::string(TW_TEST_DATA) + "/exact_amounts.txt";
    const std::vector<TableInvoice> invoices = ReadTable(path);
    ASSERT_GT(invoices.size(), 5000u) << path << " is missing or cut short";
    int differing = 0;
    for (const TableInvoice& table : invoices) {
        CurrentInvoice invoice;
        invoice.TaxRate = ParseAmount(table.Rate);
        ResetForNewInvoice(invoice);
        StartNewItemList(invoice);
        for (const auto& row : table.Rows) {
            invoice.QuantityText = row[1];
            invoice.Quantity = ParseQuantity(row[1]);
            invoice.PriceText = row[2];
            invoice.Price = ParseAmount(row[2]);
            invoice.ItemTaxable = row[3] == "Y";
            ApplyLineAmounts(invoice);
            AppendCurrentLine(invoice, "");
        }
        std::vector<std::string> got, expected;
        // Each row becomes one text of total and tax, and the totals one more at the end, so a
        // single comparison covers the invoice.
        for (std::size_t i = 0; i < table.Rows.size(); ++i) {
            got.push_back(invoice.Items[i].Total + " " + invoice.Items[i].Tax);
            expected.push_back(table.Rows[i][4] + " " + table.Rows[i][5]);
        }
        got.push_back(SubtotalText(invoice.Amounts) + " " + TaxTotalText(invoice.Amounts) + " " +
                      GrandTotalText(invoice.Amounts));
        // Guards the indexes 1 to 3 below: an invoice without its T line has an empty Totals.
        ASSERT_EQ(table.Totals.size(), 4u) << path << ":" << table.Line;
        expected.push_back(table.Totals[1] + " " + table.Totals[2] + " " + table.Totals[3]);
        // The order of the conditions matters: differing goes up just for an invoice that differs,
        // and keeps counting after the first 20 are printed.
        if (got != expected && ++differing <= 20)
            ADD_FAILURE() << path << ":" << table.Line << ": rate " << table.Rate
                          << ::testing::PrintToString(got) << " instead of "
                          << ::testing::PrintToString(expected);
    }
    EXPECT_EQ(differing, 0) << "invoices that differ from the reference";
}

}  // namespace
}  // namespace tw
