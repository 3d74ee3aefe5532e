// The posted invoices of "win_f6.pas" as the report lists them: read once through the
// database's reader, kept as the texts the report shows and grouped by account number.
// Not responsible for the layout, nor for the customer file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "datafiles/InvoiceDatabase.h"
#include "datafiles/PostedInvoiceSums.h"
#include "platform/Host.h"

namespace tw {

// One row of the report: an item line of a posted invoice, each text its whole column without
// the spaces that right-justify it, as the invoice and the export show it ("BOX 10").
// The texts are views of the ReportInvoices that gave the row.
struct ReportRow {
    std::string_view Quantity;
    std::string_view Code;
    std::string_view Description;
    std::string_view Tax;
    std::string_view Total;
};

// A posted invoice: its own texts, the same on each of its rows, both whole, what its stored
// amounts add up to, and where its rows stand among ReportInvoices::Row().
struct ReportInvoice {
    std::string InvoiceNumber;
    std::string InvoiceDate;
    std::size_t FirstRow = 0;
    std::size_t RowCount = 0;
    InvoiceSums Sums;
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
    // The sums over every posted invoice, each counted once.
    const InvoiceSums& AllSums() const { return allSums_; }
    std::size_t RowCount() const { return rows_.size(); }
    ReportRow Row(std::size_t i) const;

    // Where exactly this account number (same length, same characters, letter case
    // counting) stands in Accounts(); nothing when it has no posted invoice.
    std::optional<std::size_t> Find(std::string_view accountNumber) const;

private:
    std::vector<ReportInvoice> invoices_;
    InvoiceSums allSums_;
    // Each row's five texts stand one after another in rowTexts_, from Start on: a row costs
    // its characters and a few bytes, however short the item line it was read from.
    struct RowPlace {
        std::size_t Start = 0;
        std::array<std::uint8_t, 5> Sizes{};
    };
    std::string rowTexts_;
    std::vector<RowPlace> rows_;
    std::vector<ReportAccount> accounts_;
    std::unordered_map<std::string, std::size_t> byNumber_;
};

}  // namespace tw
