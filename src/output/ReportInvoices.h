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
    ~ReportInvoices();

    // Whether any invoice of exactly this account number has an item row.
    bool HasRows(std::string_view accountNumber) const;

    // Calls `draw` with every item row of every invoice of exactly this account number
    // (same length, same characters, letter case counting), in posting order.
    template <typename Draw>
    void ForEachRow(std::string_view accountNumber, Draw&& draw) const {
        const AccountInvoices* found = Find(accountNumber);
        if (found == nullptr)
            return;
        // An account's invoices stand together in posting order, so drawing reads forward.
        const char* invoice = grouped_.get() + found->Begin;
        const char* const end = grouped_.get() + found->End;
        while (invoice != end) {
            const InvoiceHeader header = HeaderAt(invoice);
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
            invoice += HeaderSize + header.Size;
        }
    }

private:
    // A text's length stands in one byte before it, or, from this length on (never for the
    // texts the reader gives, which it cuts to their columns), in the bytes of a size after
    // a byte of this value.
    static constexpr unsigned char LongLength = 255;
    // A text stored before: this byte, then its number among the texts named again.
    static constexpr unsigned char Repeated = 254;
    static std::size_t StoredSize(std::string_view text);
    // What stands before each invoice's texts: the index of its account in accounts_ and
    // the size of the texts.
    struct InvoiceHeader {
        std::uint32_t Account = 0;
        std::uint32_t Size = 0;
    };
    static constexpr std::size_t HeaderSize = 2 * sizeof(std::uint32_t);
    static InvoiceHeader HeaderAt(const char* invoice) {
        InvoiceHeader header;
        std::memcpy(&header.Account, invoice, sizeof header.Account);
        std::memcpy(&header.Size, invoice + sizeof header.Account, sizeof header.Size);
        return header;
    }
    // An account's invoices: where they stand together in grouped_. While the database is
    // read, End counts their bytes.
    static constexpr std::size_t HeadSize = 16;
    struct alignas(64) AccountInvoices {
        std::string_view Account;  // a text of keys_
        // A copy of a short number beside the rest, so that matching an invoice's account
        // touches one line of memory rather than two far apart.
        std::array<char, HeadSize> Head{};
        std::size_t Hash = 0;
        std::size_t Begin = 0;
        std::size_t End = 0;
        bool HasRows = false;
    };

    // The accounts by their number: an open-addressed table of indexes into accounts_, kept
    // at most half full. A lookup then touches a few small arrays that stay in the cache,
    // where a node per account would cost a miss for nearly every invoice read.
    static bool Matches(const AccountInvoices& candidate, std::size_t hash,
                        std::string_view account) {
        if (candidate.Hash != hash || candidate.Account.size() != account.size())
            return false;
        if (account.size() <= HeadSize)
            return std::memcmp(candidate.Head.data(), account.data(), account.size()) == 0;
        return candidate.Account == account;
    }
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
    // Ends the invoice begun last and counts it to the account.
    void EndInvoice(AccountInvoices& account);
    // Copies the invoices from the blocks, in posting order, into grouped_ by account.
    void Regroup();
    // Here, not beside the writing, so that a report's loop over the rows takes it inline.
    std::string_view NextText(std::string_view& texts) const {
        std::size_t length = static_cast<unsigned char>(texts.front());
        texts.remove_prefix(1);
        if (length == Repeated) {
            std::uint32_t number = 0;
            std::memcpy(&number, texts.data(), sizeof number);
            texts.remove_prefix(sizeof number);
            return StoredText(repeated_[number]);
        }
        if (length == LongLength) {
            std::memcpy(&length, texts.data(), sizeof length);
            texts.remove_prefix(sizeof length);
        }
        const std::string_view text = texts.substr(0, length);
        texts.remove_prefix(length);
        return text;
    }
    // The short text whose length byte stands at `at`.
    static std::string_view StoredText(const char* at) {
        return std::string_view(at + 1, static_cast<unsigned char>(*at));
    }

    std::vector<std::unique_ptr<char[]>> blocks_;
    std::vector<const char*> blockUsed_;  // where each block's whole invoices end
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
    // Every invoice again, each account's together; the buffer goes back to the thread for
    // the next report rather than being handed out afresh.
    std::unique_ptr<char[]> grouped_;
    std::size_t groupedSize_ = 0;
};

}  // namespace tw
