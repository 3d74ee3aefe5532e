// The accounts of the customer file "win_f1.pas" for the books modes' lookups of a posted
// invoice's account: sorted once, each with what a mode keeps of its record (the export's
// company name), the first record of an account counting as a lookup in the customer file
// finds it. A lookup is a binary search over the first eight bytes of the account numbers, each
// taken as one number, and compares whole texts only where those agree; it hashes nothing. Not
// responsible for reading the customer file.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tw {

template <class Kept>
class AccountIndex {
public:
    // Accounts are added in file order, then sorted once before the first lookup.
    void Add(std::string account, Kept value) {
        entries_.push_back({KeyOf(account), std::move(account), std::move(value)});
    }
    void Sort() {
        std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
            return a.Key != b.Key ? a.Key < b.Key : a.Account < b.Account;
        });
        entries_.erase(std::unique(entries_.begin(), entries_.end(),
                                   [](const Entry& a, const Entry& b) {
                                       return a.Key == b.Key && a.Account == b.Account;
                                   }),
                       entries_.end());
        keys_.clear();
        for (const Entry& entry : entries_) keys_.push_back(entry.Key);
    }

    // What was added with `account`, or nullptr when it is not on file.
    const Kept* Find(std::string_view account) const {
        const std::uint64_t key = KeyOf(account);
        for (std::size_t at = FirstNotBelow(key); at < keys_.size() && keys_[at] == key; ++at) {
            if (entries_[at].Account == account)
                return &entries_[at].Value;
        }
        return nullptr;
    }

private:
    struct Entry {
        std::uint64_t Key;
        std::string Account;
        Kept Value;
    };

    // Where the first key not below `key` is, by halves that choose without a branch: the
    // accounts of invoices one after another follow no order a branch could learn.
    std::size_t FirstNotBelow(std::uint64_t key) const {
        if (keys_.empty())
            return 0;
        const std::uint64_t* base = keys_.data();
        for (std::size_t n = keys_.size(); n > 1;) {
            const std::size_t half = n / 2;
            base = base[half - 1] < key ? base + half : base;
            n -= half;
        }
        return static_cast<std::size_t>(base - keys_.data()) + (*base < key ? 1 : 0);
    }

    // The first eight bytes, in order from the highest, zeros past the end.
    static std::uint64_t KeyOf(std::string_view text) {
        std::uint64_t key = 0;
        for (std::size_t i = 0; i < 8; ++i)
            key = key << 8 | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0u);
        return key;
    }
    std::vector<Entry> entries_;
    std::vector<std::uint64_t> keys_;  // of entries_, apart: a search looks at these alone
};

}  // namespace tw
