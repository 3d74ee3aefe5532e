// The posted invoices of "win_f6.pas" as the report lists them: read once, through the
// database's structural reader, kept as their shown texts and grouped by account number.
// Not responsible for the layout, nor for the customer file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "datafiles/InvoiceDatabase.h"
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
        const AccountInvoices* found = Find(accountNumber);
        if (found == nullptr)
            return;
        for (const char* invoice = found->First; invoice != nullptr;) {
            const InvoiceHeader header = HeaderAt(invoice);
            // An account's invoices lie scattered over the blocks in posting order: the next
            // one is fetched into the cache while this one is drawn.
            if (header.Next != nullptr) {
                __builtin_prefetch(header.Next);
                __builtin_prefetch(header.Next + 64);
                __builtin_prefetch(header.Next + 128);
            }
            std::string_view texts(invoice + HeaderSize, header.Size);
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
            invoice = header.Next;
        }
    }

private:
    // What stands before each invoice's texts in the blocks: the account's next invoice
    // (none yet while this is its last) and the size of the texts.
    struct InvoiceHeader {
        const char* Next = nullptr;
        std::uint32_t Size = 0;
    };
    // Stored unpadded: the pointer, then the size.
    static constexpr std::size_t HeaderSize = sizeof(const char*) + sizeof(std::uint32_t);
    static InvoiceHeader HeaderAt(const char* invoice) {
        InvoiceHeader header;
        std::memcpy(&header.Next, invoice, sizeof header.Next);
        std::memcpy(&header.Size, invoice + sizeof header.Next, sizeof header.Size);
        return header;
    }
    // An account's invoices, chained in posting order through their headers.
    struct AccountInvoices {
        std::string_view Account;  // a text of keys_
        std::size_t Hash = 0;
        const char* First = nullptr;
        char* Last = nullptr;
        bool HasRows = false;
    };

    // The accounts by their number: an open-addressed table of indexes into accounts_, kept
    // at most half full. A lookup then touches a few small arrays that stay in the cache,
    // where a node per account would cost a miss for nearly every invoice read.
    const AccountInvoices* Find(std::string_view account) const;
    AccountInvoices& FindOrAdd(std::string_view account);
    void Grow();

    // The texts are written straight into blocks that never move, so the views of them
    // stay valid; an invoice's header and texts stand together in one block.
    void StartInvoice();
    void MakeRoom(std::size_t needed);
    void PutText(std::string_view text);  // room made beforehand
    void AppendTexts(std::initializer_list<std::string_view> texts);
    void AppendRow(const ReportItemText& line);
    // Ends the invoice begun last and chains it to the account's invoices.
    void EndInvoice(AccountInvoices& account);
    std::string_view NextText(std::string_view& texts) const;

    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t blockSize_ = 64 * 1024;
    char* invoiceStart_ = nullptr;
    char* blockFree_ = nullptr;
    char* blockEnd_ = nullptr;
    // Each invoice's texts: invoice number, invoice date, then five texts per item line,
    // each after its length.
    // Descriptions stored lately, by a hash of their text: where the length byte stands, and
    // the number in repeated_ once the description has been named again.
    struct RecentDescription {
        const char* At = nullptr;
        std::uint32_t Repeat = 0;  // 0 until repeated, else an index of repeated_ + 1
    };
    std::array<RecentDescription, 4096> recent_{};
    std::vector<const char*> repeated_;  // descriptions named again, by their number
    std::vector<AccountInvoices> accounts_;
    std::vector<std::uint32_t> slots_;  // 0 for a free slot, else an index of accounts_ + 1
    std::deque<std::string> keys_;      // never moves a text it holds
};

}  // namespace tw
