#include "app/CsvExport.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string_view>
#include <vector>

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

// Account number to company name, in one flat table that a lookup reads in two places (its
// slot and its entry) however scattered the invoices' accounts are. The first record of an
// account counts, as a lookup in the customer file finds it.
class Companies {
public:
    void Add(std::string account, std::string company) {
        if (Find(account))
            return;
        entries_.push_back({std::move(account), std::move(company)});
        if (entries_.size() * 2 > slots_.size())
            Rehash(std::max<std::size_t>(64, slots_.size() * 2));
        else
            Place(entries_.size() - 1);
    }
    const std::string* Find(std::string_view account) const {
        if (slots_.empty())
            return nullptr;
        for (std::size_t slot = Hash(account) & mask_;; slot = (slot + 1) & mask_) {
            const std::uint32_t index = slots_[slot];
            if (index == Empty)
                return nullptr;
            if (entries_[index].Account == account)
                return &entries_[index].Company;
        }
    }

private:
    static constexpr std::uint32_t Empty = 0xffffffffu;
    struct Entry {
        std::string Account;
        std::string Company;
    };
    static std::size_t Hash(std::string_view text) { return std::hash<std::string_view>()(text); }
    void Place(std::size_t index) {
        std::size_t slot = Hash(entries_[index].Account) & mask_;
        while (slots_[slot] != Empty) slot = (slot + 1) & mask_;
        slots_[slot] = static_cast<std::uint32_t>(index);
    }
    void Rehash(std::size_t size) {
        slots_.assign(size, Empty);
        mask_ = size - 1;
        for (std::size_t i = 0; i < entries_.size(); ++i) Place(i);
    }

    std::vector<Entry> entries_;
    std::vector<std::uint32_t> slots_;
    std::size_t mask_ = 0;
};

Companies ReadCompanies(Host& host) {
    Companies companies;
    TextDataFile file(host);
    file.OpenForReading(CustomerFileName);
    CustomerRecord record;
    do {
        ReadRecord(file, {&record.AccountNumber, &record.CompanyName, &record.POBox,
                          &record.Address, &record.CityStateZip});
        companies.Add(record.AccountNumber, record.CompanyName);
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
    auto invoiceFields = [&] {
        if (!firstRow)
            out.append(out, start, prefixSize);
        firstRow = false;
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
    const Companies companies = ReadCompanies(host);

    OutputFile output(host);
    if (!output.Open(file)) {
        err << "tallywick: " << output.Error() << "\n";
        return ExitFailed;
    }
    std::string rows(CsvByteOrderMark);
    AppendHeaderRow(rows);
    bool written = true;
    ReadPostedInvoices(host, [&](const PostedInvoice& invoice) {
        const std::string* company = companies.Find(invoice.AccountNumber);
        AppendRows(rows, invoice, company ? std::string_view(*company) : std::string_view());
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
