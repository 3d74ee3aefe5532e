#include "output/ReportInvoices.h"

#include <algorithm>
#include <cstring>

#include "datafiles/DataFileNames.h"
#include "datafiles/InvoiceDatabase.h"
#include "datafiles/TextDataFile.h"

namespace tw {

namespace {

// Small enough for the allocator to reuse its memory from one report to the next, large
// enough for thousands of rows.
constexpr std::size_t TextBlockSize = 64 * 1024;

// A text's length stands in one byte before it, or, from this length on (never for the
// texts the reader gives, which it cuts to their columns), in the bytes of a size after a
// byte of this value.
constexpr unsigned char LongLength = 255;

std::size_t StoredSize(std::string_view text) {
    return (text.size() < LongLength ? 1 : 1 + sizeof(std::size_t)) + text.size();
}

}  // namespace

void ReportInvoices::StartInvoice() {
    invoiceStart_ = blockFree_;
}

void ReportInvoices::MakeRoom(std::size_t needed) {
    if (static_cast<std::size_t>(blockEnd_ - blockFree_) >= needed)
        return;
    // The invoice begun so far moves along to the new block.
    const std::size_t begun = static_cast<std::size_t>(blockFree_ - invoiceStart_);
    const std::size_t size = std::max(TextBlockSize, 2 * (begun + needed));
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
    char* block = blocks_.back().get();
    if (begun > 0)
        std::memcpy(block, invoiceStart_, begun);
    invoiceStart_ = block;
    blockFree_ = block + begun;
    blockEnd_ = block + size;
}

void ReportInvoices::AppendTexts(std::initializer_list<std::string_view> texts) {
    std::size_t needed = 0;
    for (std::string_view text : texts) needed += StoredSize(text);
    MakeRoom(needed);
    for (std::string_view text : texts) {
        const std::size_t length = text.size();
        if (length < LongLength) {
            *blockFree_++ = static_cast<char>(length);
        } else {
            *blockFree_++ = static_cast<char>(LongLength);
            std::memcpy(blockFree_, &length, sizeof length);
            blockFree_ += sizeof length;
        }
        if (length > 0)
            std::memcpy(blockFree_, text.data(), length);
        blockFree_ += length;
    }
}

std::string_view ReportInvoices::EndInvoice() {
    return std::string_view(invoiceStart_, static_cast<std::size_t>(blockFree_ - invoiceStart_));
}

std::string_view ReportInvoices::NextText(std::string_view& texts) {
    std::size_t length = static_cast<unsigned char>(texts.front());
    texts.remove_prefix(1);
    if (length == LongLength) {
        std::memcpy(&length, texts.data(), sizeof length);
        texts.remove_prefix(sizeof length);
    }
    const std::string_view text = texts.substr(0, length);
    texts.remove_prefix(length);
    return text;
}

ReportInvoices::ReportInvoices(Host& host) {
    // Each invoice's account is looked up while it is read, when its text is at hand; an
    // account's place in grouped_ is known only once all are counted.
    std::vector<std::string_view> inPostingOrder;
    std::vector<AccountInvoices*> accountOf;
    {
        TextDataFile file(host);
        file.OpenForReading(InvoiceDatabaseFileName);
        InvoiceDatabaseReader reader(file);
        std::string number;
        std::string account;
        ReportItemText line;  // views into the reader's own copy of the line
        while (reader.FindNextRecord(number, account)) {
            StartInvoice();
            AppendTexts({number, reader.ReadInvoiceDate()});
            bool hasRows = false;
            while (reader.ReadItemLine(line)) {
                AppendTexts({line.Quantity, line.Code, line.Description, line.Tax, line.Total});
                hasRows = true;
            }
            auto found = byAccount_.find(std::string_view(account));
            if (found == byAccount_.end()) {
                found = byAccount_.emplace(account, AccountInvoices()).first;
            }
            AccountInvoices& ofAccount = found->second;
            ++ofAccount.End;  // counts for now
            if (hasRows)
                ofAccount.HasRows = true;
            inPostingOrder.push_back(EndInvoice());
            accountOf.push_back(&ofAccount);
        }
        file.Close();
    }

    std::size_t begin = 0;
    for (auto& [account, ofAccount] : byAccount_) {
        const std::size_t count = ofAccount.End;
        ofAccount.Begin = ofAccount.End = begin;  // End now marks where the next one goes
        begin += count;
    }
    grouped_.resize(inPostingOrder.size());
    for (std::size_t i = 0; i < inPostingOrder.size(); ++i) {
        grouped_[accountOf[i]->End++] = inPostingOrder[i];
    }
}

bool ReportInvoices::HasRows(std::string_view accountNumber) const {
    const auto found = byAccount_.find(accountNumber);
    return found != byAccount_.end() && found->second.HasRows;
}

}  // namespace tw
