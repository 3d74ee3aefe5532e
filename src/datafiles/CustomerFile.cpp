/*
 * Looks up, lists and changes customer records by handing the field list and line count of
 * CustomerFields to shared record helpers, so the layout on file is set in one place.
 */
#include "datafiles/CustomerFile.h"

#include <limits>

#include "datafiles/DataFileNames.h"
#include "datafiles/RecordFiles.h"

namespace tw {

void ReadCustomerRecord(DataFileReader& file, CustomerRecord& record) {
    ReadRecord(file, CustomerFields(record));
}

CustomerLookup FindCustomer(Host& host, std::string_view accountNumber) {
    CustomerLookup lookup;
    CustomerRecord& record = lookup.Record;
    DataFileReader file(host);
    file.OpenForReading(CustomerFileName);
    // Of several records with the same number the first in the file wins.
    do {
        ReadCustomerRecord(file, record);
    } while (!file.AtEnd() && record.AccountNumber != accountNumber);
    // The loop also ends after the last record, matched or not, so the number is compared again.
    lookup.Found = record.AccountNumber == accountNumber;
    file.Close();
    return lookup;
}

bool ReadNextCustomer(DataFileReader& file, CustomerRecord& record) {
    ReadCustomerRecord(file, record);
    // The end is tested after the read, so a last record with nothing behind it is filled in yet
    // gives false.
    return !file.AtEnd() && !record.AccountNumber.empty();
}

void AppendCustomer(Host& host, const CustomerRecord& record) {
    AppendRecord(host, CustomerFileName, CustomerFields(record));
}

void RemoveCustomer(Host& host, std::string_view accountNumber) {
    RemoveRecordsByKey(host, CustomerFileName, CustomerLines, accountNumber);
}

void ReplaceCustomer(Host& host, const CustomerRecord& record) {
    // The key is the new record's own number: records under a former number stay.
    ReplaceRecordsByKey(host, CustomerFileName, CustomerLines, record.AccountNumber,
                        CustomerFields(record));
}

std::vector<std::string> ListAccountNumbers(Host& host) {
    // Whole, like the key that RemoveCustomer compares, so a listed number is one that a
    // removal finds.
    return ListFirstFields(host, CustomerFileName, CustomerLines, std::numeric_limits<int>::max());
}

}  // namespace tw
