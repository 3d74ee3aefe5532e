#include "report/ShopLedger.h"

#include <utility>

#include "datafiles/CustomerFile.h"
#include "datafiles/DataFileNames.h"
#include "datafiles/DataFileReader.h"
#include "entry/EntrySteps.h"
#include "receivables/JournalFile.h"

namespace tw {

namespace {

constexpr std::string_view NotADate =
    "The date is a real day, typed as 01/31/27 or 2027-01-31.\r\rNothing was printed.";

}  // namespace

ShopLedger ReadShopLedger(Host& host) {
    const bool journal = JournalExists(host);
    JournalRead read = ReadJournal(host);
    PaymentTerms terms = ReadPaymentTerms(host);
    Ledger books(std::move(read.Records), ReadPostedInvoiceSummaries(host), terms,
                 journal ? std::optional<std::string>() : std::optional<std::string>("open"));
    return ShopLedger{std::move(terms), std::move(books)};
}

CustomersOnFile::CustomersOnFile(Host& host) {
    DataFileReader file(host);
    file.OpenForReading(CustomerFileName);
    CustomerRecord customer;
    bool more = true;
    while (more) {
        more = ReadNextCustomer(file, customer);
        if (!customer.AccountNumber.empty())
            records_.try_emplace(customer.AccountNumber, customer);
    }
    file.Close();
}

const CustomerRecord* CustomersOnFile::Find(std::string_view account) const {
    const auto found = records_.find(std::string(account));
    return found == records_.end() ? nullptr : &found->second;
}

std::string_view CustomersOnFile::CompanyOf(std::string_view account) const {
    const CustomerRecord* customer = Find(account);
    return customer ? std::string_view(customer->CompanyName) : NotOnFile;
}

std::optional<CalendarDate> ReadTypedDate(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (const std::optional<CalendarDate> iso = ReadIsoDate(text))
        return iso;
    return ReadInvoiceDate(text);
}

std::optional<CalendarDate> AskAsOfDate(Host& host, std::string_view caption) {
    std::string text = InvoiceDateText(host.Today());
    if (!entry::Ask(host, caption, "As of Date:", text, entry::ShortTextCapacity))
        return std::nullopt;
    const std::optional<CalendarDate> date = ReadTypedDate(text);
    if (!date)
        entry::RejectInput(host, NotADate);
    return date;
}

}  // namespace tw
