// A customer file of 100,000 five-line records, as the file benchmarks read and rewrite it.
#pragma once

#include <string>

namespace tw::bench {

inline constexpr int ManyCustomers = 100000;

inline std::string CustomerNumber(int customer) {
    return "A" + std::to_string(100000 + customer);
}

inline std::string ManyCustomerRecords() {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(ManyCustomers) * 80);
    for (int c = 1; c <= ManyCustomers; ++c) {
        bytes += CustomerNumber(c) + "\r\n";
        bytes += "Company number " + std::to_string(c) + "\r\n";
        bytes += "PO Box " + std::to_string(c % 9000 + 100) + "\r\n";
        bytes += std::to_string(c) + " Main Street\r\n";
        bytes += "Springfield IL 62701\r\n";
    }
    return bytes;
}

}  // namespace tw::bench
