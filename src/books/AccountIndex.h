// The accounts of the customer file "win_f1.pas" for the books modes' lookups of a posted
// invoice's account: sorted once, each with a text a mode keeps of its record (the export's
// company name), the first record of an account counting as a lookup in the customer file
// finds it. A lookup is a binary search over the first eight bytes of the account numbers, each
// taken as one number, and compares whole texts only where those agree; it hashes nothing.
// Not responsible for reading the customer file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

class AccountIndex {
public:
    // Accounts are added in file order, then sorted once before the first lookup.
    void Add(std::string_view account, std::string_view text = {});
    void Sort();

    // The text added with `account`, or nothing when it is not on file.
    std::optional<std::string_view> Find(std::string_view account) const;

private:
    struct Probe {
        std::uint64_t Key;  // the first eight bytes, in order from the highest, zeros past the end
        std::uint64_t Length;
    };
    struct Place {  // where an account and its text stand in bytes_
        std::size_t Account;
        std::size_t Text;
        std::size_t TextLength;
    };
    static std::uint64_t KeyOf(std::string_view text);
    std::string_view AccountAt(std::size_t i) const;
    std::size_t FirstNotBelow(std::uint64_t key) const;

    std::string bytes_;          // every account and text, one after another
    std::vector<Probe> probes_;  // sorted by key, then by account
    std::vector<Place> places_;  // of the same entries
};

}  // namespace tw
