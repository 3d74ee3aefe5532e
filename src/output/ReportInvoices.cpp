#include "output/ReportInvoices.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "datafiles/DataFileNames.h"
#include "datafiles/InvoiceDatabase.h"
#include "datafiles/TextDataFile.h"

namespace tw {

namespace {

// The texts of a report take about a fifth of the database's bytes. Blocks of a quarter of
// them hold a whole report in one or two: fresh pages cost the system more to hand out than
// the report takes to fill them, and the allocator keeps a block that large for the next
// copy of the report rather than giving it back at once. Small shops keep small blocks.
constexpr std::size_t SmallestBlock = 64 * 1024;
constexpr std::size_t LargestBlock = 64 * 1024 * 1024;
constexpr std::uintmax_t DatabaseBytesPerBlockByte = 4;

constexpr std::size_t RepeatedSize = 1 + sizeof(std::uint32_t);

// A quick hash of a short text, eight characters at a time; the last word overlaps the one
// before it rather than being gathered byte by byte.
std::size_t HashOf(std::string_view text) {
    const char* data = text.data();
    const std::size_t size = text.size();
    std::uint64_t hash = size;
    auto mix = [&hash](std::uint64_t word) { hash = (hash ^ word) * 0x9E3779B97F4A7C15ULL; };
    if (size >= 8) {
        std::uint64_t word;
        for (std::size_t i = 0; i + 8 < size; i += 8) {
            std::memcpy(&word, data + i, 8);
            mix(word);
        }
        std::memcpy(&word, data + size - 8, 8);
        mix(word);
    } else if (size >= 4) {
        std::uint32_t low;
        std::uint32_t high;
        std::memcpy(&low, data, 4);
        std::memcpy(&high, data + size - 4, 4);
        mix(low | std::uint64_t{high} << 32);
    } else if (size > 0) {
        mix(static_cast<unsigned char>(data[0]) |
            std::uint64_t{static_cast<unsigned char>(data[size / 2])} << 8 |
            std::uint64_t{static_cast<unsigned char>(data[size - 1])} << 16);
    }
    // The product's high bits carry every character; a table takes the low ones.
    hash ^= hash >> 32;
    hash *= 0xD6E8FEB86659FD93ULL;
    return static_cast<std::size_t>(hash ^ (hash >> 32));
}

// The grouped copy of the last report, kept for the next one on this thread.
thread_local std::unique_ptr<char[]> spareGrouped;
thread_local std::size_t spareGroupedSize = 0;

}  // namespace

std::size_t ReportInvoices::StoredSize(std::string_view text) {
    return (text.size() < Repeated ? 1 : 1 + sizeof(std::size_t)) + text.size();
}

void ReportInvoices::StartInvoice() {
    invoiceStart_ = blockFree_;
    MakeRoom(HeaderSize);
    blockFree_ += HeaderSize;
}

void ReportInvoices::MakeRoom(std::size_t needed) {
    if (static_cast<std::size_t>(blockEnd_ - blockFree_) >= needed)
        return;
    // The invoice begun so far moves along to the new block.
    const std::size_t begun = static_cast<std::size_t>(blockFree_ - invoiceStart_);
    const std::size_t size = std::max(blockSize_, 2 * (begun + needed));
    if (!blocks_.empty())
        blockUsed_.push_back(invoiceStart_);
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
    char* block = blocks_.back().get();
    if (begun > 0)
        std::memcpy(block, invoiceStart_, begun);
    invoiceStart_ = block;
    blockFree_ = block + begun;
    blockEnd_ = block + size;
}

inline void ReportInvoices::PutText(std::string_view text) {
    const std::size_t length = text.size();
    if (length < Repeated) {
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

void ReportInvoices::AppendTexts(std::initializer_list<std::string_view> texts) {
    std::size_t needed = 0;
    for (std::string_view text : texts) needed += StoredSize(text);
    MakeRoom(needed);
    for (std::string_view text : texts) PutText(text);
}

void ReportInvoices::AppendRow(const ReportItemText& line) {
    MakeRoom(StoredSize(line.Quantity) + StoredSize(line.Code) + StoredSize(line.Description) +
             StoredSize(line.Tax) + StoredSize(line.Total));
    PutText(line.Quantity);
    PutText(line.Code);
    // Descriptions mostly repeat from one invoice to the next (the catalogue's), so one seen
    // lately is kept once and named again. Stored texts never move: a begun invoice that
    // moves to a new block leaves its old bytes as they were.
    RecentDescription& recent = recent_[HashOf(line.Description) & (recent_.size() - 1)];
    if (line.Description.size() > RepeatedSize && recent.At != nullptr &&
        StoredText(recent.At) == line.Description) {
        if (recent.Repeat == 0) {
            repeated_.push_back(recent.At);
            recent.Repeat = static_cast<std::uint32_t>(repeated_.size());
        }
        const std::uint32_t number = recent.Repeat - 1;
        *blockFree_++ = static_cast<char>(Repeated);
        std::memcpy(blockFree_, &number, sizeof number);
        blockFree_ += sizeof number;
    } else {
        recent = {blockFree_, 0};
        PutText(line.Description);
    }
    PutText(line.Tax);
    PutText(line.Total);
}

void ReportInvoices::EndInvoice(AccountInvoices& account) {
    const auto size = static_cast<std::uint32_t>(blockFree_ - invoiceStart_ - HeaderSize);
    const auto index = static_cast<std::uint32_t>(&account - accounts_.data());
    std::memcpy(invoiceStart_, &index, sizeof index);
    std::memcpy(invoiceStart_ + sizeof index, &size, sizeof size);
    account.End += HeaderSize + size;
}

void ReportInvoices::Regroup() {
    if (!blocks_.empty())
        blockUsed_.push_back(blockFree_);
    std::size_t total = 0;
    for (AccountInvoices& account : accounts_) {
        account.Begin = total;
        total += account.End;
        account.End = account.Begin;
    }
    grouped_ = std::move(spareGrouped);
    groupedSize_ = spareGroupedSize;
    spareGroupedSize = 0;
    if (groupedSize_ < total) {
        grouped_ = std::make_unique_for_overwrite<char[]>(total);
        groupedSize_ = total;
    }
    // The blocks are read forward once; only the writes go to each account's place.
    char* const grouped = grouped_.get();
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        const char* invoice = blocks_[i].get();
        const char* const used = blockUsed_[i];
        while (invoice != used) {
            const InvoiceHeader header = HeaderAt(invoice);
            const std::size_t bytes = HeaderSize + header.Size;
            AccountInvoices& account = accounts_[header.Account];
            std::memcpy(grouped + account.End, invoice, bytes);
            account.End += bytes;
            invoice += bytes;
        }
    }
}

const ReportInvoices::AccountInvoices* ReportInvoices::Find(std::string_view account) const {
    if (slots_.empty())
        return nullptr;
    const std::size_t hash = HashOf(account);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t index = slots_[slot];
        if (index == 0)
            return nullptr;
        const AccountInvoices& candidate = accounts_[index - 1];
        if (Matches(candidate, hash, account))
            return &candidate;
    }
}

void ReportInvoices::Grow() {
    slots_.assign(slots_.empty() ? 1024 : 2 * slots_.size(), 0);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = 0; i < accounts_.size(); ++i) {
        std::size_t slot = accounts_[i].Hash & mask;
        while (slots_[slot] != 0) slot = (slot + 1) & mask;
        slots_[slot] = static_cast<std::uint32_t>(i + 1);
    }
}

ReportInvoices::AccountInvoices& ReportInvoices::FindOrAdd(std::string_view account) {
    if (2 * (accounts_.size() + 1) > slots_.size())
        Grow();
    const std::size_t hash = HashOf(account);
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = hash & mask;
    for (;; slot = (slot + 1) & mask) {
        const std::uint32_t index = slots_[slot];
        if (index == 0)
            break;
        AccountInvoices& candidate = accounts_[index - 1];
        if (Matches(candidate, hash, account))
            return candidate;
    }
    AccountInvoices added;
    added.Account = keys_.emplace_back(account);
    added.Hash = hash;
    std::memcpy(added.Head.data(), account.data(), std::min(account.size(), HeadSize));
    accounts_.push_back(added);
    slots_[slot] = static_cast<std::uint32_t>(accounts_.size());
    return accounts_.back();
}

ReportInvoices::ReportInvoices(Host& host) {
    TextDataFile file(host);
    file.OpenForReading(InvoiceDatabaseFileName);
    std::error_code unknown;
    const std::uintmax_t databaseBytes =
        std::filesystem::file_size(ResolveDataFileName(InvoiceDatabaseFileName), unknown);
    if (!unknown) {
        blockSize_ = static_cast<std::size_t>(std::clamp<std::uintmax_t>(
            databaseBytes / DatabaseBytesPerBlockByte, SmallestBlock, LargestBlock));
    }
    InvoiceDatabaseReader reader(file);
    std::string number;
    std::string account;
    ReportItemText line;  // views into the reader's own copy of the line
    while (reader.FindNextRecord(number, account)) {
        StartInvoice();
        AppendTexts({number, reader.ReadInvoiceDate()});
        bool hasRows = false;
        while (reader.ReadItemLine(line)) {
            AppendRow(line);
            hasRows = true;
        }
        AccountInvoices& ofAccount = FindOrAdd(account);
        if (hasRows)
            ofAccount.HasRows = true;
        EndInvoice(ofAccount);
    }
    file.Close();
    Regroup();
}

ReportInvoices::~ReportInvoices() {
    if (groupedSize_ > spareGroupedSize) {
        spareGrouped = std::move(grouped_);
        spareGroupedSize = groupedSize_;
    }
}

bool ReportInvoices::HasRows(std::string_view accountNumber) const {
    const AccountInvoices* found = Find(accountNumber);
    return found != nullptr && found->HasRows;
}

}  // namespace tw
