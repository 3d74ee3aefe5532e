// What the shops of the benchmarks write alike: the customer file of five-line records and
// an item line's right-justified columns. Written into the working directory. Not responsible
// for the directory (ScratchShop) nor for the invoices each shop posts.
#pragma once

#include <cstddef>
#include <fstream>
#include <string>
#include <string_view>

#include "CustomerFileFixture.h"

namespace tw::bench {

// `text` right-justified in a column of `width` characters, appended to `line`.
inline void AppendColumn(std::string& line, std::string_view text, std::size_t width) {
    if (text.size() < width)
        line.append(width - text.size(), ' ');
    line.append(text);
}

// "win_f1.pas": customer c is CustomerNumber(c), "Company number c" followed by
// `companySuffix`, a box number, a street and a town.
inline bool WriteCustomers(int customers, std::string_view companySuffix) {
    std::ofstream out("win_f1.pas", std::ios::binary);
    for (int c = 0; c < customers; ++c) {
        out << CustomerNumber(c) << "\r\nCompany number " << c << companySuffix << "\r\n"
            << 1000 + c << "\r\n"
            << c << " Main Street\r\nSpringfield, ST 0" << 1000 + c % 9000 << "\r\n";
    }
    return static_cast<bool>(out.flush());
}

}  // namespace tw::bench
