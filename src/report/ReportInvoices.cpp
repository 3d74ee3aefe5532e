#include "report/ReportInvoices.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "datafiles/DataFileNames.h"
#include "datafiles/DataFileReader.h"
#include "datafiles/PostedInvoiceReader.h"

namespace tw {

namespace {

// The report matches a posted account number against the customer file's, which is read
// to the usual field limit.
constexpr std::size_t AccountNumberLimit = DefaultFieldLimit;

// A posted item line takes 167 bytes with its line end, and an invoice of three items a little
// over 500: from the database's size the rows and invoices get their room at once, rather
// than being copied over as they grow. A database of other records only grows them later.
constexpr std::uintmax_t BytesPerRow = 167;
constexpr std::uintmax_t BytesPerInvoice = 500;
// About what the five texts of a typical row take.
constexpr std::uintmax_t RowTextBytes = 40;

}  // namespace

ReportInvoices::ReportInvoices(Host& host) {
    // Each invoice's account is looked up once the file is read, all in one go: between the
    // reads of the file the table would have to be fetched from memory afresh each time.
    std::vector<std::string> accountOfInvoice;
    std::error_code unknown;
    const std::uintmax_t bytes =
        std::filesystem::file_size(ResolveDataFileName(InvoiceDatabaseFileName), unknown);
    if (!unknown) {
        rows_.reserve(bytes / BytesPerRow);
        invoices_.reserve(bytes / BytesPerInvoice);
        accountOfInvoice.reserve(bytes / BytesPerInvoice);
        rowTexts_.reserve(bytes / BytesPerRow * RowTextBytes);
    }
    ReadPostedInvoices(host, [this, &accountOfInvoice](const PostedInvoice& posted) {
        accountOfInvoice.push_back(posted.AccountNumber.substr(0, AccountNumberLimit));
        invoices_.push_back({posted.InvoiceNumber, posted.InvoiceDate, rows_.size(),
                             posted.Items.size(), SumsOf(posted)});
        allSums_ += invoices_.back().Sums;
        // Only the five columns the report shows are cut from each line.
        for (std::size_t i = 0; i < posted.Items.size(); ++i) {
            const std::string_view line = posted.Items.Text(i);
            RowPlace& row = rows_.emplace_back();
            row.Start = rowTexts_.size();
            const std::string_view texts[] = {
                ItemColumn(line, ItemField::Quantity), ItemColumn(line, ItemField::Code),
                ItemColumn(line, ItemField::Description), ItemColumn(line, ItemField::Tax),
                ItemColumn(line, ItemField::Total)};
            for (std::size_t i = 0; i < std::size(texts); ++i) {
                // Every column is narrower than 256 characters.
                row.Sizes[i] = static_cast<std::uint8_t>(texts[i].size());
                rowTexts_.append(texts[i]);
            }
        }
    });
    for (std::size_t i = 0; i < invoices_.size(); ++i) {
        auto [place, added] = byNumber_.try_emplace(accountOfInvoice[i], accounts_.size());
        if (added)
            accounts_.push_back({std::move(accountOfInvoice[i]), {}, 0});
        ReportAccount& account = accounts_[place->second];
        account.Invoices.push_back(i);
        account.RowCount += invoices_[i].RowCount;
    }
}

ReportRow ReportInvoices::Row(std::size_t i) const {
    const RowPlace& place = rows_[i];
    std::string_view texts[5];
    std::size_t at = place.Start;
    for (std::size_t t = 0; t < std::size(texts); ++t) {
        texts[t] = std::string_view(rowTexts_).substr(at, place.Sizes[t]);
        at += place.Sizes[t];
    }
    return {texts[0], texts[1], texts[2], texts[3], texts[4]};
}

std::optional<std::size_t> ReportInvoices::Find(std::string_view accountNumber) const {
    const auto found = byNumber_.find(std::string(accountNumber));
    if (found == byNumber_.end())
        return std::nullopt;
    return found->second;
}

}  // namespace tw
