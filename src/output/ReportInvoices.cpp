/*
 * Groups posted invoices by account in a single pass made by the constructor. Accounts stand in a
 * vector in order of first posting, and a map leads from number to index. Lookups use the map and
 * read no file.
 */
#include "output/ReportInvoices.h"

#include <algorithm>

#include "datafiles/PostedInvoiceReader.h"
#include "datafiles/TextDataFile.h"

namespace tw {

namespace {

// The report matches a posted account number against the customer file's, which is read
// to the usual field limit.
constexpr std::size_t AccountNumberLimit = DefaultFieldLimit;

// What the report shows of a right-justified value: everything after its last space.
std::string_view AfterLastSpace(std::string_view text) {
    // "   12" gives "12"; a text ending in a space gives an empty one.
    const std::size_t space = text.rfind(' ');
    return space == std::string_view::npos ? text : text.substr(space + 1);
}

}  // namespace

// An account whose invoices all lack item lines counts as having no rows.
bool ReportAccount::HasRows() const {
    return std::any_of(Invoices.begin(), Invoices.end(),
                       [](const ReportInvoice& invoice) { return !invoice.Items.empty(); });
}

ReportInvoices::ReportInvoices(Host& host) {
    ReadPostedInvoices(host, [this](const PostedInvoice& posted) {
        std::string number = posted.AccountNumber.substr(0, AccountNumberLimit);
        // The size is the index a new account is about to take: with two stored, the third number
        // maps to 2. An index still holds after accounts_ reallocates, where a pointer would not.
        auto [place, added] = byNumber_.try_emplace(number, accounts_.size());
        if (added)
            accounts_.push_back({std::move(number), {}});
        ReportInvoice& invoice = accounts_[place->second].Invoices.emplace_back();
        invoice.InvoiceNumber = posted.InvoiceNumber;
        invoice.InvoiceDate = posted.InvoiceDate;
        invoice.Items.reserve(posted.Items.size());
        for (const PostedItemLine& line : posted.Items) {
            invoice.Items.push_back({std::string(AfterLastSpace(line.Quantity)),
                                     std::string(AfterLastSpace(line.Code)), line.Description,
                                     std::string(AfterLastSpace(line.Tax)),
                                     std::string(AfterLastSpace(line.Total))});
        }
    });
}

// The number is not cut here, so one longer than AccountNumberLimit finds nothing.
std::optional<std::size_t> ReportInvoices::Find(std::string_view accountNumber) const {
    const auto found = byNumber_.find(std::string(accountNumber));
    if (found == byNumber_.end())
        return std::nullopt;
    return found->second;
}

}  // namespace tw
