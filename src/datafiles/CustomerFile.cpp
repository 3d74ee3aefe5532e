#include "datafiles/CustomerFile.h"

#include "datafiles/DataFileNames.h"

namespace tw {

namespace {

constexpr int CustomerLines = 5;

void ReadCustomerRecord(TextDataFile& file, CustomerRecord& record) {
    ReadRecord(file, {&record.AccountNumber, &record.CompanyName, &record.POBox, &record.Address,
                      &record.CityStateZip});
}

}  // namespace

bool FindCustomer(Host& host, std::string_view accountNumber, CustomerRecord& record) {
    TextDataFile file(host);
    file.OpenForReading(CustomerFileName);
    do {
        ReadCustomerRecord(file, record);
    } while (!file.AtEnd() && record.AccountNumber != accountNumber);
    bool found = record.AccountNumber == accountNumber;
    file.Close();
    return found;
}

bool ReadNextCustomer(TextDataFile& file, CustomerRecord& record) {
    ReadCustomerRecord(file, record);
    return !file.AtEnd() && !record.AccountNumber.empty();
}

void AppendCustomer(Host& host, const CustomerRecord& record) {
    AppendRecord(host, CustomerFileName,
                 {&record.AccountNumber, &record.CompanyName, &record.POBox, &record.Address,
                  &record.CityStateZip});
}

void RemoveCustomer(Host& host, std::string_view accountNumber) {
    RemoveRecordsByKey(host, CustomerFileName, CustomerLines, accountNumber);
}

void ReplaceCustomer(Host& host, const CustomerRecord& record) {
    ReplaceRecordsByKey(host, CustomerFileName, CustomerLines, record.AccountNumber,
                        {record.AccountNumber, record.CompanyName, record.POBox, record.Address,
                         record.CityStateZip});
}

std::vector<std::string> ListAccountNumbers(Host& host) {
    std::vector<std::string> numbers;
    TextDataFile file(host);
    file.OpenForReading(CustomerFileName);
    do {
        // Whole, like the key that RemoveCustomer compares, so a listed number is one that
        // a removal finds.
        numbers.push_back(file.ReadWholeField());
        file.SkipLine();
        for (int line = 1; line < CustomerLines; ++line) {
            file.ReadField();
            file.SkipLine();
        }
    } while (!file.AtEnd());
    file.Close();
    return numbers;
}

}  // namespace tw
