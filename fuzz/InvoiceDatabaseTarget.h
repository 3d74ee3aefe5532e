// The invoice-database reader over an arbitrary "win_f6.pas": reading every record whole and
// passing over parts of records (as the report does for other customers) find the same
// records, and every field keeps to its read limit.
#pragma once

#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "datafiles/InvoiceDatabase.h"
#include "platform/fake/FakeHost.h"

namespace tw::fuzz {

inline std::string RunInvoiceDatabase(Bytes bytes) {
    Findings findings;
    if (!WriteInputFile("win_f6.pas", bytes))
        return "could not write the input file\n";
    fake::FakeHost host;
    const std::vector<PostedInvoice> invoices = ReadAllPostedInvoices(host);
    for (const PostedInvoice& invoice : invoices) {
        // The number is read whole, whatever its length, but never past its line.
        findings.Expect(invoice.InvoiceNumber.find_first_of("\r\n") == std::string::npos,
                        "a line end inside the invoice number");
        findings.Expect(invoice.AccountNumber.size() <= 255, "account number over 255 characters");
        findings.Expect(invoice.InvoiceDate.size() <= 15, "invoice date over 15 characters");
        for (const ReportItemLine& line : invoice.Items) {
            findings.Expect(line.Quantity.size() <= 15 && line.Code.size() <= 15 &&
                                line.Description.size() <= 55 && line.Total.size() <= 15 &&
                                line.Tax.size() <= 15,
                            "an item field over its column width");
        }
    }

    // The same file again, each record read in full, in part or not at all, as the input's
    // own bytes choose.
    TextDataFile file(host);
    file.OpenForReading("win_f6.pas");
    InvoiceDatabaseReader reader(file);
    std::size_t found = 0;
    std::string number;
    std::string account;
    while (reader.FindNextRecord(number, account)) {
        if (found >= invoices.size()) {
            findings.Expect(false, "more records found when passing over parts");
            break;
        }
        const PostedInvoice& whole = invoices[found];
        findings.Expect(number == whole.InvoiceNumber && account == whole.AccountNumber,
                        "another record found when passing over parts");
        const std::uint8_t choice = bytes.empty() ? 0 : bytes[found % bytes.size()];
        if (choice % 3 != 0) {
            findings.Expect(reader.ReadInvoiceDate() == whole.InvoiceDate, "another date read");
            const std::size_t wanted = choice % 3 == 1 ? whole.Items.size() : choice % 4;
            ReportItemLine line;
            for (std::size_t i = 0; i < wanted && i < whole.Items.size(); ++i) {
                findings.Expect(reader.ReadItemLine(line) && line == whole.Items[i],
                                "another item line read");
            }
            if (wanted >= whole.Items.size())
                findings.Expect(!reader.ReadItemLine(line), "an item line after the last one");
        }
        ++found;
    }
    file.Close();
    findings.Expect(found == invoices.size(), "fewer records found when passing over parts");
    return findings.Text();
}

}  // namespace tw::fuzz
