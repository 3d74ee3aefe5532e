#include "app/CsvExport.h"

#include <ostream>
#include <string_view>
#include <unordered_map>

#include "app/CommandLine.h"
#include "app/CsvFields.h"
#include "app/ModeShop.h"
#include "app/OutputFile.h"
#include "datafiles/DataFileNames.h"
#include "datafiles/PostedInvoiceReader.h"
#include "datafiles/RecordFiles.h"
#include "model/Amount.h"
#include "model/CurrentInvoice.h"

namespace tw {

namespace {

// Account number to company name; the first record of an account counts, as a lookup finds it.
std::unordered_map<std::string, std::string> ReadCompanies(Host& host) {
    std::unordered_map<std::string, std::string> companies;
    TextDataFile file(host);
    file.OpenForReading(CustomerFileName);
    CustomerRecord record;
    do {
        ReadRecord(file, {&record.AccountNumber, &record.CompanyName, &record.POBox,
                          &record.Address, &record.CityStateZip});
        companies.try_emplace(record.AccountNumber, record.CompanyName);
    } while (!file.AtEnd());
    file.Close();
    return companies;
}

// A grand total as stored ("$ 13.41") as a plain amount ("13.41").
std::string_view WithoutDollar(std::string_view total) {
    if (total.starts_with('$'))
        total.remove_prefix(1);
    while (!total.empty() && total.front() == ' ') total.remove_prefix(1);
    return total;
}

void AppendHeaderRow(std::string& out) {
    bool first = true;
    for (const char* column : CsvColumns) {
        AppendCsvField(out, column, CsvKind::Text, first);
        first = false;
    }
    out += CsvLineEnd;
}

void AppendRows(std::string& out, const PostedInvoice& invoice, std::string_view company) {
    Amount taxes = 0;
    for (const PostedItemLine& item : invoice.Items) taxes += ParseAmount(item.Tax);
    const std::string invoiceTax = FormatAmount(taxes);

    auto invoiceFields = [&] {
        AppendCsvField(out, invoice.InvoiceNumber, CsvKind::Amount, true);
        AppendCsvField(out, invoice.InvoiceDate, CsvKind::Text);
        AppendCsvField(out, invoice.OrderDate, CsvKind::Text);
        AppendCsvField(out, invoice.PurchaseOrder, CsvKind::Text);
        AppendCsvField(out, invoice.AccountNumber, CsvKind::Text);
        AppendCsvField(out, company, CsvKind::Text);
    };
    if (invoice.Items.empty()) {
        invoiceFields();
        out += ",,,,,,,";
        AppendCsvField(out, invoiceTax, CsvKind::Amount);
        out += ',';
        out += CsvLineEnd;
        return;
    }
    for (const PostedItemLine& item : invoice.Items) {
        invoiceFields();
        AppendCsvField(out, item.Quantity, CsvKind::Amount);
        AppendCsvField(out, item.Code, CsvKind::Text);
        AppendCsvField(out, item.Description, CsvKind::Text);
        AppendCsvField(out, item.Price, CsvKind::Amount);
        AppendCsvField(out, item.Total, CsvKind::Amount);
        AppendCsvField(out, item.Tax, CsvKind::Amount);
        AppendCsvField(out, item.Subtotal, CsvKind::Amount);
        AppendCsvField(out, invoiceTax, CsvKind::Amount);
        AppendCsvField(out, WithoutDollar(item.GrandTotal), CsvKind::Amount);
        out += CsvLineEnd;
    }
}

}  // namespace

int ExportCsv(ModeHost& host, const std::string& file, std::ostream& err) {
    if (!CanReadShopFile(CustomerFileName, err) || !CanReadShopFile(InvoiceDatabaseFileName, err))
        return ExitFailed;
    const std::unordered_map<std::string, std::string> companies = ReadCompanies(host);

    OutputFile output(host);
    if (!output.Open(file)) {
        err << "tallywick: " << output.Error() << "\n";
        return ExitFailed;
    }
    std::string rows(CsvByteOrderMark);
    AppendHeaderRow(rows);
    bool written = true;
    ReadPostedInvoices(host, [&](const PostedInvoice& invoice) {
        const auto company = companies.find(invoice.AccountNumber);
        AppendRows(rows, invoice,
                   company == companies.end() ? std::string_view() : company->second);
        if (rows.size() >= 1 << 16) {
            written = output.Write(rows) && written;
            rows.clear();
        }
    });
    if (!written || !output.Write(rows) || !output.Commit()) {
        err << "tallywick: " << output.Error() << "\n";
        return ExitFailed;
    }
    return ExitDone;
}

}  // namespace tw
