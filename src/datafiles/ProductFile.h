// The product file "win_f3.pas": four-line ProductRecords keyed by code.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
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

// The fields of a product record (const or not) in their order on file, one line each: the
// one list of them that reading, writing and rewriting use.
template <class Record>
auto ProductFields(Record& record) {
    return std::array{&record.Code, &record.Description, &record.UnitPrice, &record.Taxable};
}
inline constexpr int ProductLines =
    std::tuple_size_v<decltype(ProductFields(std::declval<ProductRecord&>()))>;

// What a lookup by code found: whether a record with exactly that code exists, and the record,
// or on a miss the last record read, and whether that record is taxed.
struct ProductLookup {
    bool Found = false;
    bool Taxable = false;
    ProductRecord Record;
};

ProductLookup FindProduct(Host& host, std::string_view code);
void AppendProduct(Host& host, const ProductRecord& record);
void RemoveProduct(Host& host, std::string_view code);

// Every record of the record's code removed and the record appended, in one atomic rewrite.
void ReplaceProduct(Host& host, const ProductRecord& record);

// The codes of all records in file order, each whole.
std::vector<std::string> ListProductCodes(Host& host);

}  // namespace tw
