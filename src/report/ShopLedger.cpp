/*
 * Builds a ledger either by reading the data files or from books already opened, and indexes the
 * customer file by account. Both ledger paths read the payment terms from the host.
 */
#include "report/ShopLedger.h"

#include <utility>

#include "datafiles/CustomerFile.h"
#include "datafiles/DataFileNames.h"
#include "datafiles/DataFileReader.h"
#include "receivables/JournalFile.h"

namespace tw {

ShopLedger ReadShopLedger(Host& host, JournalRead& journal) {
    const bool exists = JournalExists(host);
    journal = ReadJournal(host);
    PaymentTerms terms = ReadPaymentTerms(host);
    // Takes the records out of `journal`, so the caller must not rely on them afterwards.
    Ledger books(std::move(journal.Records), ReadPostedInvoiceSummaries(host), terms,
                 exists ? std::optional<std::string>() : std::optional<std::string>("open"));
    return ShopLedger{std::move(terms), std::move(books)};
}

ShopLedger TakeOpenedBooks(Host& host, entry::Books books) {
    if (books.Opening)
        CreateJournalWithOpening(host, *books.Opening);
    return ShopLedger{ReadPaymentTerms(host), std::move(books.Figures)};
}

CustomersOnFile::CustomersOnFile(Host& host) {
    DataFileReader file(host);
    file.OpenForReading(CustomerFileName);
    CustomerRecord customer;
    bool more = true;
    while (more) {
        // The record is examined before `more` is tested, so one delivered with the final false
        // still counts; a leftover repeat changes nothing, because try_emplace keeps the first.
        more = ReadNextCustomer(file, customer);
        if (!customer.AccountNumber.empty())
            records_.try_emplace(customer.AccountNumber, customer);
    }
    file.Close();
}

const CustomerRecord* CustomersOnFile::Find(std::string_view account) const {
    // The pointer returned lives only as long as this object.
    const auto found = records_.find(std::string(account));
    return found == records_.end() ? nullptr : &found->second;
}

std::string_view CustomersOnFile::CompanyOf(std::string_view account) const {
    const CustomerRecord* customer = Find(account);
    return customer ? std::string_view(customer->CompanyName) : NotOnFile;
}

}  // namespace tw
