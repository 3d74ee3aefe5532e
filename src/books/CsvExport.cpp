#include "books/CsvExport.h"

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "books/AccountIndex.h"
#include "books/CommandLine.h"
#include "books/CsvFields.h"
#include "books/DatabaseFaults.h"
#include "books/ModeShop.h"
#include "books/OutputFile.h"
#include "books/ShopCheck.h"
#include "datafiles/CustomerFile.h"
#include "datafiles/DataFileNames.h"
#include "datafiles/DataFileReader.h"
#include "datafiles/InvoiceDatabase.h"
#include "datafiles/PostedInvoiceReader.h"
#include "datafiles/PostedInvoiceSums.h"
#include "datafiles/ShopLock.h"
#include "model/Amount.h"
#include "model/CurrentInvoice.h"

namespace tw {

AccountIndex ReadCompanies(Host& host) {
    AccountIndex companies;
    DataFileReader file(host);
    file.OpenForReading(CustomerFileName);
    CustomerRecord record;
    do {
        ReadCustomerRecord(file, record);
        companies.Add(record.AccountNumber, record.CompanyName);
    } while (!file.AtEnd());
    file.Close();
    companies.Sort();
    return companies;
}

namespace {

// A grand total as stored ("$ 13.41") as a plain amount ("13.41").
std::string_view WithoutDollar(std::string_view total) {
    if (total.starts_with('$'))
        total.remove_prefix(1);
    while (!total.empty() && total.front() == ' ') total.remove_prefix(1);
    return total;
}

// Whether a stored amount reads as the number it is: a plain decimal, or any other text
// without a blank that the program's conversion takes (as non-zero, since it gives 0 for
// what does not read).
bool AmountReads(std::string_view text, bool quantity) {
    if (IsPlainDecimal(text))
        return true;
    if (text.empty() || text.find(' ') != std::string_view::npos)
        return false;
    return quantity ? ParseQuantity(text) != 0 : ParseAmount(text) != Amount();
}

// An amount cell: the stored text when it reads, else empty; whether it read.
bool AppendAmountCell(std::string& out, std::string_view text, bool quantity = false) {
    if (IsPlainDecimal(text)) {
        out += ',';
        out.append(text);
        return true;
    }
    const bool reads = AmountReads(text, quantity);
    AppendCsvField(out, reads ? text : std::string_view(), CsvKind::Amount);
    return reads;
}

// Names in `damage` the lines of `invoice` other than its item lines that the export cannot
// give whole: a line cut short, a header cut short, lines that belong to no invoice.
void NoteDamage(const PostedInvoice& invoice, CappedFaults& damage) {
    AddLongLines(invoice.CutLines, damage);
    if (invoice.HeaderLines < 4)
        AddDatabaseFault(damage, DatabaseFault::CutInHeader, invoice.MarkerLine, true,
                         [&] { return CutInHeaderText(invoice); });
    AddStrayLines(invoice.LinesAfter, "after the END of invoice " + invoice.InvoiceNumber, damage);
}

// An item line's cells after the invoice's fields; an item line out of its columns leaves
// them empty, and it and the first amount that does not read are named in `damage`.
void AppendItemCells(std::string& out, const PostedItemLine& item, std::string_view invoiceTax,
                     CappedFaults& damage) {
    if (!item.NineColumns) {
        out += ",,,,,,,";
        AppendCsvField(out, invoiceTax, CsvKind::Amount);
        out += ',';
        AddDatabaseFault(damage, DatabaseFault::NotNineColumns, item.LineNumber, true,
                         NotNineColumnsText);
        return;
    }
    const char* unread = nullptr;
    std::string_view unreadText;
    auto amount = [&](std::string_view text, const char* name, bool quantity = false) {
        if (!AppendAmountCell(out, text, quantity) && unread == nullptr) {
            unread = name;
            unreadText = text;
        }
    };
    amount(item.Quantity, "quantity", true);
    AppendCsvField(out, item.Code, CsvKind::Text);
    AppendCsvField(out, item.Description, CsvKind::Text);
    amount(item.Price, "price");
    amount(item.Total, "line total");
    amount(item.Tax, "tax");
    amount(item.Subtotal, "sub total");
    AppendCsvField(out, invoiceTax, CsvKind::Amount);
    amount(WithoutDollar(item.GrandTotal), "grand total");
    if (unread != nullptr)
        AddDatabaseFault(damage, DatabaseFault::AmountUnread, item.LineNumber, true, [&] {
            return "the " + std::string(unread) + " \"" + std::string(unreadText) +
                   "\" does not read as an amount: its cell is left empty";
        });
}

// Rows are written in runs of at least this size.
constexpr std::size_t RowsRun = 64 * 1024;

// The rows of `invoice`, each followed by `rowDone()`, the damage of its item lines named in
// `damage`.
template <class RowDone>
void AppendRows(std::string& out, const PostedInvoice& invoice, std::string_view company,
                CappedFaults& damage, RowDone rowDone) {
    const std::string invoiceTax = FormatAmount(SumsOf(invoice).Tax);

    // The invoice's own fields, the same at the start of each of its rows.
    std::string prefix;
    AppendCsvField(prefix, invoice.InvoiceNumber, CsvKind::Amount, true);
    AppendCsvField(prefix, invoice.InvoiceDate, CsvKind::Text);
    AppendCsvField(prefix, invoice.OrderDate, CsvKind::Text);
    AppendCsvField(prefix, invoice.PurchaseOrder, CsvKind::Text);
    AppendCsvField(prefix, invoice.AccountNumber, CsvKind::Text);
    AppendCsvField(prefix, company, CsvKind::Text);
    if (invoice.Items.empty()) {
        out += prefix;
        out += ",,,,,,,";
        AppendCsvField(out, invoiceTax, CsvKind::Amount);
        out += ',';
        out += CsvLineEnd;
        rowDone();
        return;
    }
    for (const PostedItemLine& item : invoice.Items) {
        out += prefix;
        AppendItemCells(out, item, invoiceTax, damage);
        out += CsvLineEnd;
        rowDone();
    }
}

}  // namespace

int ExportCsv(ModeHost& host, const std::string& file, std::ostream& err) {
    if (!CanReadShopFile(CustomerFileName, err) || !CanReadShopFile(InvoiceDatabaseFileName, err))
        return ExitFailed;
    const AccountIndex companies = ReadCompanies(host);

    OutputFile output(host);
    if (const std::optional<Failure> failed = output.Open(file)) {
        err << "tallywick: " << failed->Text << "\n";
        return ExitFailed;
    }
    std::string rows(CsvByteOrderMark);
    AppendCsvHeader(rows, CsvColumns);
    // The first failed write; after it nothing more is written.
    std::optional<Failure> failed;
    // The rows go out in runs of about RowsRun bytes as the records are read, one by one; the
    // lines that could not be read whole are named once all rows are written.
    auto flush = [&](std::size_t atLeast) {
        if (rows.size() < atLeast)
            return;
        if (!failed)
            failed = output.Write(rows);
        rows.clear();
    };
    CappedFaults damage;
    DataFileReader database(host);
    database.OpenForReading(InvoiceDatabaseFileName);
    PostedInvoiceReader reader(database);
    EachRecord(reader, damage, [&](const PostedInvoice& invoice) {
        NoteDamage(invoice, damage);
        AppendRows(rows, invoice, companies.Find(invoice.AccountNumber).value_or(""), damage,
                   [&] { flush(RowsRun); });
    });
    database.Close();
    flush(0);
    if (!failed)
        failed = output.Commit();
    if (failed) {
        err << "tallywick: " << failed->Text << "\n";
        return ExitFailed;
    }
    std::vector<ShopFault> faults;
    damage.AppendTo(faults);
    for (const ShopFault& fault : faults) err << FaultLine(ShopLock::FolderName(), fault) << "\n";
    return faults.empty() ? ExitDone : ExitFaultsFound;
}

}  // namespace tw
