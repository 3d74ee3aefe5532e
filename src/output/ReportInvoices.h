// The posted invoices of "win_f6.pas" as the report lists them: read once, through the
// database's structural reader, kept as their shown texts and grouped by account number.
// Not responsible for the layout, nor for the customer file.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Host.h"

namespace tw {

// One item row of the report, in its seven columns. The texts belong to the ReportInvoices
// that gave them.
struct ReportRow {
    std::string_view InvoiceNumber;
    std::string_view Quantity;
    std::string_view Code;
    std::string_view Description;
    std::string_view Tax;
    std::string_view Total;
    std::string_view InvoiceDate;
};

class ReportInvoices {
public:
    // Reads the whole database (a failed step stops the program).
    explicit ReportInvoices(Host& host);
    ReportInvoices(const ReportInvoices&) = delete;
    ReportInvoices& operator=(const ReportInvoices&) = delete;

    // Whether any invoice of exactly this account number has an item row.
    bool HasRows(std::string_view accountNumber) const;

    // Calls `draw` with every item row of every invoice of exactly this account number
    // (same length, same characters, letter case counting), in posting order.
    template <typename Draw>
    void ForEachRow(std::string_view accountNumber, Draw&& draw) const {
        const auto found = byAccount_.find(accountNumber);
        if (found == byAccount_.end())
            return;
        for (std::size_t i = found->second.Begin; i < found->second.End; ++i) {
            std::string_view texts = grouped_[i];
            ReportRow row;
            row.InvoiceNumber = NextText(texts);
            row.InvoiceDate = NextText(texts);
            while (!texts.empty()) {
                row.Quantity = NextText(texts);
                row.Code = NextText(texts);
                row.Description = NextText(texts);
                row.Tax = NextText(texts);
                row.Total = NextText(texts);
                draw(row);
            }
        }
    }

private:
    // Where an account's invoices stand in grouped_.
    struct AccountInvoices {
        std::size_t Begin = 0;
        std::size_t End = 0;
        bool HasRows = false;
    };
    // Lets a lookup by a string_view find a std::string key without making one.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const {
            return std::hash<std::string_view>()(key);
        }
    };

    // The texts are written straight into blocks that never move, so the views of them
    // stay valid; an invoice's texts stand together in one block.
    void StartInvoice();
    void MakeRoom(std::size_t needed);
    void AppendTexts(std::initializer_list<std::string_view> texts);
    std::string_view EndInvoice();
    static std::string_view NextText(std::string_view& texts);

    std::vector<std::unique_ptr<char[]>> blocks_;
    char* invoiceStart_ = nullptr;
    char* blockFree_ = nullptr;
    char* blockEnd_ = nullptr;
    // Each invoice's texts, grouped by account and in posting order within an account:
    // invoice number, invoice date, then five texts per item line, each after its length.
    std::vector<std::string_view> grouped_;
    std::unordered_map<std::string, AccountInvoices, KeyHash, std::equal_to<>> byAccount_;
};

}  // namespace tw
