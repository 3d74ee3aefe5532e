#include "app/CsvExport.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/CommandLine.h"
#include "app/CsvFields.h"
#include "app/DatabaseFaults.h"
#include "app/ModeShop.h"
#include "app/OutputFile.h"
#include "app/RowsInTurn.h"
#include "app/ShopCheck.h"
#include "datafiles/CustomerFile.h"
#include "datafiles/DataFileNames.h"
#include "datafiles/DataFileReader.h"
#include "datafiles/InvoiceDatabase.h"
#include "datafiles/InvoiceDatabasePieces.h"
#include "datafiles/PostedInvoiceReader.h"
#include "datafiles/PostedInvoiceSums.h"
#include "datafiles/ShopLock.h"
#include "model/Amount.h"
#include "model/CurrentInvoice.h"

namespace tw {

namespace {

// Account number to company name, looked up by a view of the stored account number.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
        return std::hash<std::string_view>()(text);
    }
};
using Companies = std::unordered_map<std::string, std::string, TextHash, std::equal_to<>>;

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

// Whether a stored amount reads as the number it is: a plain decimal, or any other text
// without a blank that the program's conversion takes (as non-zero, since it gives 0 for
// what does not read).
bool AmountReads(std::string_view text, bool quantity) {
    if (IsPlainDecimal(text))
        return true;
    if (text.empty() || text.find(' ') != std::string_view::npos)
        return false;
    return quantity ? ParseQuantity(text) != 0 : ParseAmount(text) != 0;
}

// The amount columns of an item line, with the names the export's faults give them.
struct AmountColumn {
    ItemField Field;
    const char* Name;
};
constexpr AmountColumn AmountColumns[] = {
    {ItemField::Quantity, "quantity"}, {ItemField::Price, "price"},
    {ItemField::Total, "line total"},  {ItemField::Subtotal, "sub total"},
    {ItemField::Tax, "tax"},           {ItemField::GrandTotal, "grand total"}};

std::string_view ColumnText(const PostedItemLine& item, ItemField field) {
    switch (field) {
        case ItemField::Quantity:
            return item.Quantity;
        case ItemField::Price:
            return item.Price;
        case ItemField::Total:
            return item.Total;
        case ItemField::Subtotal:
            return item.Subtotal;
        case ItemField::Tax:
            return item.Tax;
        case ItemField::GrandTotal:
            return WithoutDollar(item.GrandTotal);
        default:
            return {};
    }
}

// An amount cell: the stored text when it reads, else empty.
void AppendAmountCell(std::string& out, std::string_view text, bool quantity = false) {
    AppendCsvField(out, AmountReads(text, quantity) ? text : std::string_view(), CsvKind::Amount);
}

// Names in `damage` each line of `invoice` that the export cannot give whole: a line cut
// short, a header cut short, an item line out of its columns (whose row then has its item
// cells empty) or with an amount that does not read, lines that belong to no invoice.
void NoteDamage(const PostedInvoice& invoice, CappedFaults& damage) {
    AddLongLines(invoice.CutLines, damage);
    if (invoice.HeaderLines < 4)
        AddDatabaseFault(damage, DatabaseFault::CutInHeader, invoice.MarkerLine, true,
                         [&] { return CutInHeaderText(invoice); });
    for (const PostedItemLine& item : invoice.Items) {
        if (!item.NineColumns) {
            AddDatabaseFault(damage, DatabaseFault::NotNineColumns, item.LineNumber, true,
                             NotNineColumnsText);
            continue;
        }
        for (const AmountColumn& column : AmountColumns) {
            const std::string_view text = ColumnText(item, column.Field);
            if (AmountReads(text, column.Field == ItemField::Quantity))
                continue;
            AddDatabaseFault(damage, DatabaseFault::AmountUnread, item.LineNumber, true, [&] {
                return "the " + std::string(column.Name) + " \"" + std::string(text) +
                       "\" does not read as an amount: its cell is left empty";
            });
            break;
        }
    }
    AddStrayLines(invoice.LinesAfter, "after the END of invoice " + invoice.InvoiceNumber, damage);
}

// The rows of `invoice`, each followed by `rowDone()`.
template <class RowDone>
void AppendRows(std::string& out, const PostedInvoice& invoice, std::string_view company,
                RowDone rowDone) {
    const std::string invoiceTax = CentsText(SumsOf(invoice).Tax);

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
        if (!item.NineColumns) {
            // Its columns are out of place: no cell of the line would be its own.
            out += ",,,,,,,";
            AppendCsvField(out, invoiceTax, CsvKind::Amount);
            out += ',';
        } else {
            AppendAmountCell(out, item.Quantity, true);
            AppendCsvField(out, item.Code, CsvKind::Text);
            AppendCsvField(out, item.Description, CsvKind::Text);
            AppendAmountCell(out, item.Price);
            AppendAmountCell(out, item.Total);
            AppendAmountCell(out, item.Tax);
            AppendAmountCell(out, item.Subtotal);
            AppendCsvField(out, invoiceTax, CsvKind::Amount);
            AppendAmountCell(out, WithoutDollar(item.GrandTotal));
        }
        out += CsvLineEnd;
        rowDone();
    }
}

// What one piece of the database leaves once its rows are offered: the rows not yet written,
// the damage it found, its lines counted from 1.
struct PieceRows {
    std::size_t Index = 0;
    std::string Rows;
    CappedFaults Damage;
    int Lines = 0;
    bool CtrlZ = false;
};

}  // namespace

int ExportCsv(ModeHost& host, const std::string& file, std::ostream& err, std::size_t pieceSize) {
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
    bool written = output.Write(rows);
    // A large database is read in pieces, several at once; their rows go out in file order,
    // and the lines that could not be read whole are named once all rows are written.
    const std::vector<DatabasePiece> pieces = CutInvoiceDatabase(pieceSize);
    RowsInTurn inTurn(output);
    CappedFaults damage;
    int lines = 0;  // of the pieces taken
    ReadInPieces<PieceRows>(
        host, pieces,
        [&](const DatabasePiece& piece, DataFileReader& database) {
            PieceRows result;
            result.Index = static_cast<std::size_t>(&piece - pieces.data());
            PostedInvoiceReader reader(database);
            PostedInvoice invoice;
            bool first = true;
            auto linesBefore = [&] {
                AddLongLines(reader.CutLinesBeforeFirstMarker(), result.Damage);
                AddStrayLines(reader.LinesBeforeFirstMarker(), "before the first * marker",
                              result.Damage);
            };
            while (reader.Next(invoice)) {
                if (std::exchange(first, false))
                    linesBefore();
                NoteDamage(invoice, result.Damage);
                const auto company = companies.find(std::string_view(invoice.AccountNumber));
                AppendRows(result.Rows, invoice,
                           company != companies.end() ? std::string_view(company->second)
                                                      : std::string_view(),
                           [&] { inTurn.Offer(result.Index, result.Rows); });
            }
            if (first)
                linesBefore();
            result.Lines = reader.LinesRead();
            result.CtrlZ = database.MetCtrlZ();
            return result;
        },
        [&](PieceRows& piece) {
            inTurn.Finish(piece.Index, piece.Rows, piece.CtrlZ);
            damage.MergeShown(piece.Damage, 0, piece.Damage.size(), lines);
            damage.MergeCounted(piece.Damage, lines);
            lines += piece.Lines;
        });
    written = inTurn.Written() && written;
    if (!written || !output.Commit()) {
        err << "tallywick: " << output.Error() << "\n";
        return ExitFailed;
    }
    std::vector<ShopFault> faults;
    damage.AppendTo(faults);
    for (const ShopFault& fault : faults) err << FaultLine(ShopLock::FolderName(), fault) << "\n";
    return faults.empty() ? ExitDone : ExitFaultsFound;
}

}  // namespace tw
