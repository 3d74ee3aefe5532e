// The posted invoices of "win_f6.pas" as the report lists them: read once through the
// database's reader, kept as the texts the report shows and grouped by account number.
// Not responsible for the layout, nor for the customer file.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "datafiles/InvoiceDatabase.h"
#include "platform/Host.h"

namespace tw {

// A text of at most Width characters, kept in place. The item columns of the database are
// at most 15 characters wide (the description 55), so a report of a few hundred thousand
// rows needs no heap block for each of their texts.
template <std::size_t Width>
class ColumnText {
public:
    // Keeps at most Width characters of `text`.
    void Assign(std::string_view text) {
        size_ = static_cast<std::uint8_t>(std::min(text.size(), Width));
        std::copy_n(text.begin(), size_, chars_.begin());
    }
    std::string_view View() const { return {chars_.data(), size_}; }

private:
    static_assert(Width <= 255);
    std::array<char, Width> chars_{};
    std::uint8_t size_ = 0;
};

// One row of the report: an item line of a posted invoice. Quantity, code, tax and total are
// what follows the last space of their columns; the description keeps its inner spaces.
struct ReportRow {
    ColumnText<item_column::Quantity> Quantity;
    ColumnText<item_column::Code> Code;
    ColumnText<item_column::Description> Description;
    ColumnText<item_column::Tax> Tax;
    ColumnText<item_column::Total> Total;
};

// A posted invoice: its own texts, the same on each of its rows, both whole, and where its
// rows stand in ReportInvoices::Rows().
struct ReportInvoice {
    std::string InvoiceNumber;
    std::string InvoiceDate;
    std::size_t FirstRow = 0;
    std::size_t RowCount = 0;
};

// Every posted invoice of one account number, as places in ReportInvoices::Invoices(), in
// posting order.
struct ReportAccount {
    std::string AccountNumber;
    std::vector<std::size_t> Invoices;
    std::size_t RowCount = 0;
};

class ReportInvoices {
public:
    // Reads the whole database (a failed step stops the program).
    explicit ReportInvoices(Host& host);

    // The accounts in the order of their first posting.
    const std::vector<ReportAccount>& Accounts() const { return accounts_; }
    // Every invoice, and every row, in posting order.
    const std::vector<ReportInvoice>& Invoices() const { return invoices_; }
    const std::vector<ReportRow>& Rows() const { return rows_; }

    // Where exactly this account number (same length, same characters, letter case
    // counting) stands in Accounts(); nothing when it has no posted invoice.
    std::optional<std::size_t> Find(std::string_view accountNumber) const;

private:
    std::vector<ReportInvoice> invoices_;
    std::vector<ReportRow> rows_;
    std::vector<ReportAccount> accounts_;
    std::unordered_map<std::string, std::size_t> byNumber_;
};

}  // namespace tw
