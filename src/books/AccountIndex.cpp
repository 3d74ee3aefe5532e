/*
 * Keeps accounts and their texts end to end in one string, with two parallel vectors that say
 * where each stands. Add appends in file order, Sort orders the entries and drops repeated
 * accounts, and Find does a binary search that is right only after Sort. An index must name the
 * same entry in both vectors.
 */
#include "books/AccountIndex.h"

#include <algorithm>
#include <numeric>

namespace tw {

// "A1" gives 0x4131000000000000. With the first byte highest, comparing keys as numbers orders
// them as comparing the bytes would.
std::uint64_t AccountIndex::KeyOf(std::string_view text) {
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < sizeof key; ++i)
        key = key << 8 | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0u);
    return key;
}

std::string_view AccountIndex::AccountAt(std::size_t i) const {
    return std::string_view(bytes_).substr(places_[i].Account, probes_[i].Length);
}

void AccountIndex::Add(std::string_view account, std::string_view text) {
    probes_.push_back({KeyOf(account), account.size()});
    places_.push_back({bytes_.size(), bytes_.size() + account.size(), text.size()});
    bytes_.append(account);
    bytes_.append(text);
}

void AccountIndex::Sort() {
    std::vector<std::size_t> order(probes_.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    auto before = [&](std::size_t a, std::size_t b) {
        return probes_[a].Key != probes_[b].Key ? probes_[a].Key < probes_[b].Key
                                                : AccountAt(a) < AccountAt(b);
    };
    // Stable, so records of one account stay in file order and the loop below keeps the earliest.
    std::stable_sort(order.begin(), order.end(), before);
    // Filled apart from the members, because `before` still reads the old entries by their old
    // indexes.
    std::vector<Probe> probes;
    std::vector<Place> places;
    for (std::size_t i = 0; i < order.size(); ++i) {
        // The first record of an account counts.
        if (i > 0 && !before(order[i - 1], order[i]))
            continue;
        probes.push_back(probes_[order[i]]);
        places.push_back(places_[order[i]]);
    }
    probes_ = std::move(probes);
    places_ = std::move(places);
}

std::size_t AccountIndex::FirstNotBelow(std::uint64_t key) const {
    const auto at =
        std::lower_bound(probes_.begin(), probes_.end(), key,
                         [](const Probe& probe, std::uint64_t k) { return probe.Key < k; });
    return static_cast<std::size_t>(at - probes_.begin());
}

std::optional<std::string_view> AccountIndex::Find(std::string_view account) const {
    const std::uint64_t key = KeyOf(account);
    // "ACCT-0001" and "ACCT-0002" share a key and a length, so each entry with that key is tried
    // until the whole text agrees.
    for (std::size_t at = FirstNotBelow(key); at < probes_.size() && probes_[at].Key == key; ++at) {
        // Of an account of at most eight bytes, its key and length tell all of it.
        if (probes_[at].Length == account.size() &&
            (account.size() <= sizeof key || AccountAt(at) == account))
            return std::string_view(bytes_).substr(places_[at].Text, places_[at].TextLength);
    }
    return std::nullopt;
}

}  // namespace tw
