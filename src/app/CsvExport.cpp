/*
 * Writes every posted invoice as CSV rows, one for each item line, with the company name looked up
 * by account number. The customer file is read whole first; the invoice database is then cut into
 * pieces whose rows are built apart and written in file order. A failed write is remembered to the
 * end, and the output is committed only when all writes succeeded.
 */
#include "app/CsvExport.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/CommandLine.h"
#include "app/CsvFields.h"
#include "app/ModeShop.h"
#include "app/OutputFile.h"
#include "datafiles/CustomerFile.h"
#include "datafiles/DataFileNames.h"
#include "datafiles/DataFileReader.h"
#include "datafiles/InvoiceDatabasePieces.h"
#include "datafiles/PostedInvoiceReader.h"
#include "datafiles/PostedInvoiceSums.h"
#include "model/Amount.h"
#include "model/CurrentInvoice.h"

namespace tw {

namespace {

// Account number to company name, looked up by a view of the stored account number.
struct TextHash {
    using is_transparent = void;
    // With is_transparent here and std::equal_to<> in the map, find takes a string_view without
    // building a std::string for each invoice.
    std::size_t operator()(std::string_view text) const {
        return std::hash<std::string_view>()(text);
    }
};
using Companies = std::unordered_map<std::string, std::string, TextHash, std::equal_to<>>;

// Reads one record before it asks for the end of the file, so even an empty file gives one entry.
Companies ReadCompanies(Host& host) {
    Companies companies;
    DataFileReader file(host);
    file.OpenForReading(CustomerFileName);
    CustomerRecord record;
    do {
        ReadCustomerRecord(file, record);
        // The first record of an account counts, as a lookup in the customer file finds it.
        companies.try_emplace(record.AccountNumber, record.CompanyName);
    } while (!file.AtEnd());
    file.Close();
    return companies;
}

// A grand total as stored ("$ 13.41") as a plain amount ("13.41").
std::string_view WithoutDollar(std::string_view total) {
    // Takes off one dollar sign, then the spaces: "$ 13.41" becomes " 13.41" and then "13.41". A
    // total without the sign loses only its leading spaces, and an empty one stays empty.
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

// Adds one row for each item, or a single row for an invoice without items. Both shapes have
// fifteen fields: six of the invoice, seven of the item, the invoice's tax and the grand total.
void AppendRows(std::string& out, const PostedInvoice& invoice, std::string_view company) {
    const std::string invoiceTax = CentsText(SumsOf(invoice).Tax);

    // The invoice's own fields, the same at the start of each of its rows.
    const std::size_t start = out.size();
    AppendCsvField(out, invoice.InvoiceNumber, CsvKind::Amount, true);
    AppendCsvField(out, invoice.InvoiceDate, CsvKind::Text);
    AppendCsvField(out, invoice.OrderDate, CsvKind::Text);
    AppendCsvField(out, invoice.PurchaseOrder, CsvKind::Text);
    AppendCsvField(out, invoice.AccountNumber, CsvKind::Text);
    AppendCsvField(out, company, CsvKind::Text);
    const std::size_t prefixSize = out.size() - start;
    bool firstRow = true;
    // The first row already has the invoice's fields at the end of `out`; each later row copies
    // them from there by position, as growing `out` can move its bytes.
    auto invoiceFields = [&] {
        if (!firstRow)
            out.append(out, start, prefixSize);
        firstRow = false;
    };
    if (invoice.Items.empty()) {
        invoiceFields();
        // Seven commas leave the fields from quantity to subtotal empty. The tax field then brings
        // its own comma, and the one after it leaves the grand total empty.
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

int ExportCsv(ModeHost& host, const std::string& file, std::ostream& err, std::size_t pieceSize) {
    // Both shop files are tried before the output is opened, so a run that cannot read them ends
    // without opening it.
    if (!CanReadShopFile(CustomerFileName, err) || !CanReadShopFile(InvoiceDatabaseFileName, err))
        return ExitFailed;
    const Companies companies = ReadCompanies(host);

    OutputFile output(host);
    if (!output.Open(file)) {
        err << "tallywick: " << output.Error() << "\n";
        return ExitFailed;
    }
    std::string rows(CsvByteOrderMark);
    AppendHeaderRow(rows);
    // Stays false once any write has failed, even when a later one succeeds.
    bool written = output.Write(rows);
    // A large database is read in pieces, several at once; their rows go out in file order.
    ReadInPieces<std::string>(
        host, CutInvoiceDatabase(pieceSize),
        [&](const DatabasePiece& piece, DataFileReader& database) {
            // The rows take fewer bytes than the records they come from (the last piece's
            // length is not known before it is read).
            std::string pieceRows;
            if (piece.Length > 0)
                pieceRows.reserve(static_cast<std::size_t>(piece.Length));
            PostedInvoiceReader reader(database);
            PostedInvoice invoice;
            while (reader.Next(invoice)) {
                // The pieces only look things up in the map, which is complete before the first of
                // them starts; an account not on file gets an empty company.
                const auto company = companies.find(std::string_view(invoice.AccountNumber));
                AppendRows(pieceRows, invoice,
                           company != companies.end() ? std::string_view(company->second)
                                                      : std::string_view());
            }
            return pieceRows;
        },
        [&](const std::string& pieceRows) { written = output.Write(pieceRows) && written; });
    // After a failed write Commit is not called at all.
    if (!written || !output.Commit()) {
        err << "tallywick: " << output.Error() << "\n";
        return ExitFailed;
    }
    return ExitDone;
}

}  // namespace tw
