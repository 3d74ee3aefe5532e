// The customer file "win_f1.pas": five-line CustomerRecords keyed by account number.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "datafiles/DataFileReader.h"
#include "model/CurrentInvoice.h"
#include "platform/Host.h"

namespace tw {

// The fields of a customer record (const or not) in their order on file, one line each: the
// one list of them that reading, writing, rewriting and the export all use.
template <class Record>
auto CustomerFields(Record& record) {
    return std::array{&record.AccountNumber, &record.CompanyName, &record.POBox, &record.Address,
                      &record.CityStateZip};
}
inline constexpr int CustomerLines =
    std::tuple_size_v<decltype(CustomerFields(std::declval<CustomerRecord&>()))>;

// Reads the next record from a file open for reading, whatever its fields hold.
void ReadCustomerRecord(DataFileReader& file, CustomerRecord& record);

// What a lookup by account number found: whether a record with exactly that number exists,
// and the record, or on a miss the last record read.
struct CustomerLookup {
    bool Found = false;
    CustomerRecord Record;
};

CustomerLookup FindCustomer(Host& host, std::string_view accountNumber);

// Reads the next record from a file open for reading; false when the file is at its end or
// the account number just read is empty. The record is filled in either case.
bool ReadNextCustomer(DataFileReader& file, CustomerRecord& record);

void AppendCustomer(Host& host, const CustomerRecord& record);
void RemoveCustomer(Host& host, std::string_view accountNumber);

// Every record of the record's account number removed and the record appended, in one
// atomic rewrite.
void ReplaceCustomer(Host& host, const CustomerRecord& record);

// The account numbers of all records in file order, whole (so a listed number always names
// exactly the records that its removal drops).
std::vector<std::string> ListAccountNumbers(Host& host);

}  // namespace tw
