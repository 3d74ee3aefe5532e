// A map from texts to small values in one flat table, for the books modes' lookups over large
// shops: a lookup reads its slot and its entry and nothing else, however scattered the keys of
// successive lookups are. The first value given for a key stays. Not a general container.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

template <class Value>
class FlatStringMap {
public:
    // Adds the key with `value` unless it is there; the value that stays.
    const Value& Add(std::string_view key, Value value) {
        if ((entries_.size() + 1) * 2 > slots_.size())
            Rehash(std::max<std::size_t>(64, slots_.size() * 2));
        std::size_t slot = Hash(key) & mask_;
        for (;; slot = (slot + 1) & mask_) {
            const std::uint32_t index = slots_[slot];
            if (index == Empty)
                break;
            if (entries_[index].First == key)
                return entries_[index].Second;
        }
        slots_[slot] = static_cast<std::uint32_t>(entries_.size());
        entries_.push_back({std::string(key), std::move(value)});
        return entries_.back().Second;
    }

    const Value* Find(std::string_view key) const {
        if (slots_.empty())
            return nullptr;
        for (std::size_t slot = Hash(key) & mask_;; slot = (slot + 1) & mask_) {
            const std::uint32_t index = slots_[slot];
            if (index == Empty)
                return nullptr;
            if (entries_[index].First == key)
                return &entries_[index].Second;
        }
    }

    std::size_t Size() const { return entries_.size(); }

private:
    static constexpr std::uint32_t Empty = 0xffffffffu;
    struct Entry {
        std::string First;
        Value Second;
    };
    static std::size_t Hash(std::string_view text) { return std::hash<std::string_view>()(text); }
    void Place(std::size_t index) {
        std::size_t slot = Hash(entries_[index].First) & mask_;
        while (slots_[slot] != Empty) slot = (slot + 1) & mask_;
        slots_[slot] = static_cast<std::uint32_t>(index);
    }
    void Rehash(std::size_t size) {
        entries_.reserve(size / 2);
        slots_.assign(size, Empty);
        mask_ = size - 1;
        for (std::size_t i = 0; i < entries_.size(); ++i) Place(i);
    }

    std::vector<Entry> entries_;
    std::vector<std::uint32_t> slots_;
    std::size_t mask_ = 0;
};

}  // namespace tw
