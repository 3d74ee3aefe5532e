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

// The reader gives every text cut to its column (55 characters at most), so one length
// byte always holds it; a longer text would be cut here, never overrun.
constexpr std::size_t LongestText = 255;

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
    for (std::string_view text : texts) needed += 1 + std::min(text.size(), LongestText);
    MakeRoom(needed);
    for (std::string_view text : texts) {
        text = text.substr(0, LongestText);
        *blockFree_++ = static_cast<char>(text.size());
        if (!text.empty())
            std::memcpy(blockFree_, text.data(), text.size());
        blockFree_ += text.size();
    }
}

std::string_view ReportInvoices::EndInvoice() {
    return std::string_view(invoiceStart_, static_cast<std::size_t>(blockFree_ - invoiceStart_));
}

std::string_view ReportInvoices::NextText(std::string_view& texts) {
    const std::size_t length = static_cast<unsigned char>(texts.front());
    const std::string_view text = texts.substr(1, length);
    texts.remove_prefix(1 + text.size());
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
        ReportItemLine line;  // these three are reused, and so is their storage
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
