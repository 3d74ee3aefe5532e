// The books modes' index of the customer file's accounts: every account found with its text,
// the first record of an account counting, and no other text found, whether accounts differ
// within their first eight bytes or only after them, by length alone, or not at all.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "books/AccountIndex.h"

namespace tw {
namespace {

TEST(AccountIndex, FindsEachAccountAsTheCustomerFileDoesAndNoOther) {
    const std::string nul("A1\0", 3);
    const std::vector<std::pair<std::string, std::string>> added = {
        {"A100", "first A100"},
        {"CUSTOMER-0002", "long 2"},
        {"CUSTOMER-0001", "long 1"},
        {"A1", "short"},
        {nul, "with a NUL"},
        {"", "empty"},
        {"A100", "later A100"},
        {"CUSTOMER-0001", "later"},
        {"\xff\xff\xff\xff\xff\xff\xff\xff", "high"},
        {"Z", ""},
    };
    AccountIndex index;
    for (const auto& [account, text] : added) index.Add(account, text);
    index.Sort();
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"A100", "first A100"},
        {"CUSTOMER-0001", "long 1"},
        {"CUSTOMER-0002", "long 2"},
        {"A1", "short"},
        {nul, "with a NUL"},
        {"", "empty"},
        {"\xff\xff\xff\xff\xff\xff\xff\xff", "high"},
        {"Z", ""},
        {"CUSTOMER-0003", std::nullopt},
        {"CUSTOMER-000", std::nullopt},
        {"A10", std::nullopt},
        {"A1000", std::nullopt},
        {std::string("A1\0\0", 4), std::nullopt},
        {"\xff\xff\xff\xff\xff\xff\xff\xff\xff", std::nullopt},
        {"0", std::nullopt},
    };
    for (const auto& [account, text] : cases) {
        const std::optional<std::string_view> found = index.Find(account);
        EXPECT_EQ(found.value_or("(none)"), text.value_or("(none)")) << account;
    }
    EXPECT_FALSE(AccountIndex().Find("A100"));
}

// Many accounts, looked up in no order: each is found, and those between them are not.
TEST(AccountIndex, FindsEveryOneOfManyAccounts) {
    AccountIndex index;
    for (int i = 0; i < 5000; i += 2) index.Add("K" + std::to_string(i), std::to_string(i));
    index.Sort();
    for (int i = 4999; i >= 0; --i) {
        const auto found = index.Find("K" + std::to_string(i));
        EXPECT_EQ(found.value_or("(none)"), i % 2 == 0 ? std::to_string(i) : "(none)") << i;
    }
}

}  // namespace
}  // namespace tw
