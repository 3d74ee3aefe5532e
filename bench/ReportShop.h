// The shop the report benchmarks read: customers with the usual five lines, and posted invoices
// of three items each spread over them in a scattered order, as years of posting leave them.
// Written into the working directory as they are made, so that a process's peak memory is what
// it does with the shop, not the shop's making. Not responsible for the directory (ScratchShop).
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "ShopFiles.h"

namespace tw::bench {

namespace report_shop_detail {

// The file's pages written to the disk, so that reading it is not slowed by their writing.
inline bool Synced(const char* name) {
    const int descriptor = ::open(name, O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool synced = ::fsync(descriptor) == 0;
    return ::close(descriptor) == 0 && synced;
}

}  // namespace report_shop_detail

// "win_f1.pas" and "win_f6.pas"; every invoice carries the same two date lines.
inline bool WriteReportShop(int customers, int invoices, std::string_view invoiceDate,
                            std::string_view orderDate) {
    if (!WriteCustomers(customers, "") || !report_shop_detail::Synced("win_f1.pas"))
        return false;
    std::ofstream out("win_f6.pas", std::ios::binary);
    std::uint32_t seed = 12345;
    std::string line;
    for (int i = 0; i < invoices; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const int customer = static_cast<int>((seed >> 8) % static_cast<unsigned>(customers));
        out << "*" << 1001 + i << "\r\n"
            << CustomerNumber(customer) << "\r\n"
            << invoiceDate << "\r\n"
            << orderDate << "\r\nPO-" << i << "\r\n";
        for (int item = 0; item < 3; ++item) {
            line.clear();
            AppendColumn(line, std::to_string(1 + item), 15);
            AppendColumn(line, "C" + std::to_string(item * 7 + i % 50), 15);
            AppendColumn(line, "Widget of the finest kind, size " + std::to_string(item), 55);
            AppendColumn(line, "12.50", 15);
            AppendColumn(line, std::to_string(12 * (1 + item)) + ".50", 15);
            AppendColumn(line, "87.50", 15);
            AppendColumn(line, item == 1 ? "1.03" : "0.00", 15);
            AppendColumn(line, "$ 88.53", 15);
            AppendColumn(line, item == 2 ? "END" : "", 5);
            out << line << "\r\n";
        }
    }
    out.close();
    return !out.fail() && report_shop_detail::Synced("win_f6.pas");
}

}  // namespace tw::bench
