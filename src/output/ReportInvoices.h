// The posted invoices of "win_f6.pas" as the report lists them: read once through the
// database's reader, kept as the texts the report shows and grouped by account number.
// Not responsible for the layout, nor for the customer file.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Host.h"

namespace tw {

// One item line as the report shows it. Quantity, code, tax and total are what follows the
// last space of their columns; the description keeps its inner spaces.
struct ReportItem {
    std::string Quantity;
    std::string Code;
    std::string Description;
    std::string Tax;
    std::string Total;
};

struct ReportInvoice {
    std::string InvoiceNumber;
    std::string InvoiceDate;
    std::vector<ReportItem> Items;
};

// Every posted invoice of one account number, in posting order.
struct ReportAccount {
    std::string AccountNumber;
    std::vector<ReportInvoice> Invoices;
    bool HasRows() const;
};

class ReportInvoices {
public:
    // Reads the whole database (a failed step stops the program).
    explicit ReportInvoices(Host& host);

    // The accounts in the order of their first posting.
    const std::vector<ReportAccount>& Accounts() const { return accounts_; }

    // Where exactly this account number (same length, same characters, letter case
    // counting) stands in Accounts(); nothing when it has no posted invoice.
    std::optional<std::size_t> Find(std::string_view accountNumber) const;

private:
    std::vector<ReportAccount> accounts_;
    std::unordered_map<std::string, std::size_t> byNumber_;
};

}  // namespace tw
