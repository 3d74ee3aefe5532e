// The record loop over arbitrary customer and product files: lookups, listings and a removal
// agree with one another, and a removal keeps every other record.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "datafiles/CustomerFile.h"
#include "datafiles/ProductFile.h"
#include "platform/fake/FakeHost.h"

namespace tw::fuzz {

namespace detail {

// Empty numbers come and go with the shape of a file's last record (an empty file reads as one
// empty record, a removal completes a cut-short one), so only the others are compared.
inline std::vector<std::string> WithoutEmpty(std::vector<std::string> numbers) {
    std::erase(numbers, std::string());
    return numbers;
}

// At most three entries to look up (first, middle, last), so one run stays linear.
inline std::vector<std::string> Samples(const std::vector<std::string>& all) {
    std::vector<std::string> picked;
    if (all.empty())
        return picked;
    for (std::size_t at : {std::size_t{0}, all.size() / 2, all.size() - 1})
        picked.push_back(all[at]);
    return picked;
}

}  // namespace detail

inline std::string RunRecordFiles(Bytes bytes) {
    Findings findings;
    if (!WriteInputFile("win_f1.pas", bytes) || !WriteInputFile("win_f3.pas", bytes))
        return "could not write the input files\n";
    fake::FakeHost host;

    // No field can hold a line end, so this key is never found.
    findings.Expect(!FindCustomer(host, "\r").Found, "a customer key with a line end found");
    findings.Expect(!FindProduct(host, "\r").Found, "a product key with a line end found");

    const std::vector<std::string> accounts = ListAccountNumbers(host);
    findings.Expect(!accounts.empty(), "no account number listed (an empty file is one record)");
    for (const std::string& number : detail::Samples(accounts)) {
        // A lookup reads at most 255 characters of a key; shorter listed keys must be found.
        if (number.size() < 255) {
            const CustomerLookup lookup = FindCustomer(host, number);
            findings.Expect(lookup.Found, "a listed account not found");
            findings.Expect(lookup.Record.AccountNumber == number,
                            "found record has another number");
        }
    }

    const std::vector<std::string> codes = ListProductCodes(host);
    findings.Expect(!codes.empty(), "no product code listed (an empty file is one record)");
    for (const std::string& code : detail::Samples(codes)) {
        // Listed whole, like account numbers; a lookup reads at most 255 characters of a key.
        if (code.size() < 255) {
            const ProductLookup lookup = FindProduct(host, code);
            findings.Expect(lookup.Found, "a listed code not found");
            findings.Expect(lookup.Taxable == (lookup.Record.Taxable == "YES"),
                            "taxable does not follow the record");
        }
    }

    // Removing one listed number (the input's choice) keeps all other records in order.
    const std::string key =
        accounts.empty() ? std::string() : accounts[bytes.size() % accounts.size()];
    RemoveCustomer(host, key);
    std::vector<std::string> expected = accounts;
    std::erase(expected, key);
    findings.Expect(
        detail::WithoutEmpty(ListAccountNumbers(host)) == detail::WithoutEmpty(expected),
        "a removal changed the other records");
    findings.Expect(!FindCustomer(host, key).Found || key.empty() || key.size() >= 255,
                    "a removed account still found");
    return findings.Text();
}

}  // namespace tw::fuzz
