// What the tests of --export-csv share: an item line as posting writes it, a reader of the CSV
// as a spreadsheet reads it, and a shop with the export run into a file beside it.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "books/CsvExport.h"
#include "books/ModeHost.h"
#include "support/RightJustified.h"
#include "support/TempShop.h"

namespace tw::test {

using Row = std::vector<std::string>;

inline std::string Item(const std::string& quantity, const std::string& code,
                        const std::string& description, const std::string& price,
                        const std::string& total, const std::string& subtotal,
                        const std::string& tax, const std::string& grand,
                        const std::string& end = "") {
    return RightJustified(quantity, 15) + RightJustified(code, 15) +
           RightJustified(description, 55) + RightJustified(price, 15) + RightJustified(total, 15) +
           RightJustified(subtotal, 15) + RightJustified(tax, 15) + RightJustified(grand, 15) +
           RightJustified(end, 5) + "\r\n";
}

// RFC 4180 as a spreadsheet reads it: quoted fields with doubled quotes, CR LF rows.
inline std::vector<Row> ReadCsv(std::string_view text) {
    std::vector<Row> rows;
    Row row;
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            row.push_back(field);
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            row.push_back(field);
            rows.push_back(row);
            row.clear();
            field.clear();
            ++i;
        } else {
            field += c;
        }
    }
    EXPECT_TRUE(field.empty() && row.empty()) << "the last row has no CR LF";
    return rows;
}

class Export : public ::testing::Test {
protected:
    TempShop shop;
    std::ostringstream err;
    ModeHost host{err};

    // The export into a file beside the shop, as the user names it.
    std::string RunExport(int expectedCode = 0) {
        const std::string file = (shop.Dir() / "books.csv").string();
        EXPECT_EQ(ExportCsv(host, file, err), expectedCode) << err.str();
        return TempShop::Exists("books.csv") ? TempShop::ReadFile("books.csv") : "";
    }
};

}  // namespace tw::test
