/*
 * Maps product operations onto the shared record functions, with ProductFields giving the field
 * order and ProductLines the record length. FindProduct runs its own loop so that it can stop at
 * the first record with the code, while appending, removing, replacing and listing pass straight
 * on to those functions.
 */
#include "datafiles/ProductFile.h"

#include <limits>

#include "datafiles/DataFileNames.h"
#include "datafiles/DataFileReader.h"
#include "datafiles/RecordFiles.h"

namespace tw {

namespace {

// Compared exactly, so "yes" or an empty field counts as untaxed.
constexpr std::string_view TaxedMark = "YES";

void ReadProductRecord(DataFileReader& file, ProductRecord& record) {
    ReadRecord(file, ProductFields(record));
}

}  // namespace

ProductLookup FindProduct(Host& host, std::string_view code) {
    ProductLookup lookup;
    ProductRecord& record = lookup.Record;
    DataFileReader file(host);
    file.OpenForReading(ProductFileName);
    do {
        ReadProductRecord(file, record);
    } while (!file.AtEnd() && record.Code != code);
    // The loop also stops at the end of the file, so the code is compared again to tell a hit from
    // a miss.
    lookup.Found = record.Code == code;
    lookup.Taxable = record.Taxable == TaxedMark;
    file.Close();
    return lookup;
}

void AppendProduct(Host& host, const ProductRecord& record) {
    AppendRecord(host, ProductFileName, ProductFields(record));
}

void RemoveProduct(Host& host, std::string_view code) {
    RemoveRecordsByKey(host, ProductFileName, ProductLines, code);
}

void ReplaceProduct(Host& host, const ProductRecord& record) {
    ReplaceRecordsByKey(host, ProductFileName, ProductLines, record.Code, ProductFields(record));
}

std::vector<std::string> ListProductCodes(Host& host) {
    // Whole, like the key that RemoveProduct compares, so a listed code is one that a
    // removal finds.
    return ListFirstFields(host, ProductFileName, ProductLines, std::numeric_limits<int>::max());
}

}  // namespace tw
