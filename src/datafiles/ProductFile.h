// The product file "win_f3.pas": four-line ProductRecords keyed by code.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Host.h"

namespace tw {

struct ProductRecord {
    std::string Code;
    std::string Description;
    std::string UnitPrice;
    std::string Taxable;  // "YES" or "NO"
    bool operator==(const ProductRecord&) const = default;
};

struct ProductLookup {
    bool Found = false;
    bool Taxable = false;  // of the record left in the record to fill
};

ProductLookup FindProduct(Host& host, std::string_view code, ProductRecord& record);
void AppendProduct(Host& host, const ProductRecord& record);
void RemoveProduct(Host& host, std::string_view code);

// Every record of the record's code removed and the record appended, in one atomic rewrite.
void ReplaceProduct(Host& host, const ProductRecord& record);

// The codes of all records in file order, each whole.
std::vector<std::string> ListProductCodes(Host& host);

}  // namespace tw
