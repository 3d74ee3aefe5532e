// A whole shop for the books benchmarks: customers with the usual five lines, products, the
// settings, a logo, and posted invoices of one to five lines spread over the customers, whose
// amounts add up as posting writes them (quantity x price, the sub total, the taxes, the grand
// total). Written into the working directory. Not responsible for the directory (ScratchShop).
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "ShopFiles.h"
#include "datafiles/NewShop.h"
#include "model/Amount.h"

namespace tw::bench {

inline bool WriteBooksShop(int customers, int invoices) {
    if (!WriteCustomers(customers, ", Inc."))
        return false;
    const Amount prices[] = {ParseAmount("12.50"), ParseAmount("0.40"), ParseAmount("3.25"),
                             ParseAmount("19.99"), ParseAmount("7.05")};
    {
        std::ofstream out("win_f3.pas", std::ios::binary);
        for (int p = 0; p < 5; ++p)
            out << "C" << p << "\r\nWidget of the finest kind, size " << p << "\r\n"
                << FormatAmount(prices[p]) << "\r\n"
                << (p % 2 == 0 ? "YES" : "NO") << "\r\n";
    }
    std::ofstream("win_f2.pas", std::ios::binary) << 1001 + invoices << "\r\n";
    std::ofstream("win_f4.pas", std::ios::binary);
    std::ofstream("win_f5.pas", std::ios::binary) << "0.0825\r\n";
    {
        const std::string_view logo = NewShopContents(LogoFileName);
        std::ofstream("mylogo.bmp", std::ios::binary)
            .write(logo.data(), std::streamsize(logo.size()));
    }

    std::ofstream out("win_f6.pas", std::ios::binary);
    std::uint32_t seed = 12345;
    std::string line;
    for (int i = 0; i < invoices; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const int customer = static_cast<int>((seed >> 8) % static_cast<unsigned>(customers));
        const int lines = 1 + static_cast<int>((seed >> 20) % 5);
        Amount subtotal, taxes;
        std::string totals[5], taxTexts[5];
        for (int item = 0; item < lines; ++item) {
            const int p = (i + item) % 5;
            const Amount total = ((1 + item) * prices[p]).RoundedToCents();
            const Amount tax = p % 2 == 0 ? ProductInCents(total, ParseAmount("0.0825")) : Amount();
            totals[item] = FormatAmount(total);
            taxTexts[item] = FormatAmount(tax);
            subtotal += total;
            taxes += tax;
        }
        const std::string subtotalText = FormatAmount(subtotal);
        const std::string grandText = "$ " + FormatAmount(subtotal + taxes);
        out << "*" << 1001 + i << "\r\n"
            << CustomerNumber(customer) << "\r\n03/05/94\r\n03/01/94\r\nPO-" << i << "\r\n";
        for (int item = 0; item < lines; ++item) {
            const int p = (i + item) % 5;
            line.clear();
            AppendColumn(line, std::to_string(1 + item), 15);
            AppendColumn(line, "C" + std::to_string(p), 15);
            AppendColumn(line, "Widget of the finest kind, size " + std::to_string(p), 55);
            AppendColumn(line, FormatAmount(prices[p]), 15);
            AppendColumn(line, totals[item], 15);
            AppendColumn(line, subtotalText, 15);
            AppendColumn(line, taxTexts[item], 15);
            AppendColumn(line, grandText, 15);
            AppendColumn(line, item + 1 == lines ? "END" : "", 5);
            out << line << "\r\n";
        }
    }
    return static_cast<bool>(out.flush());
}

}  // namespace tw::bench
