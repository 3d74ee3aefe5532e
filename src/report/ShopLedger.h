// What the printed receivables documents read of a shop: its ledger as it stands (the
// journal, the posted invoices of "win_f6.pas" and the terms) and the customer file's records
// by account. Not responsible for working out the figures (receivables/Ledger.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "entry/ReceivablesSteps.h"
#include "model/CurrentInvoice.h"
#include "platform/Host.h"
#include "receivables/JournalFile.h"
#include "receivables/Ledger.h"
#include "receivables/PaymentTerms.h"

namespace tw {

// In place of the company name of an account that is no longer on file.
inline constexpr std::string_view NotOnFile = "(not on file)";

struct ShopLedger {
    PaymentTerms Terms;
    Ledger Books;
};

// For a command-line mode: reads only. Without a journal every posted invoice counts as open
// for this reading. What of the journal does not read is left in `journal`'s Faults.
ShopLedger ReadShopLedger(Host& host, JournalRead& journal);

// For the window, once a document's last prompt is answered: the books the command opened as
// the other commands of "Pa&yments" do (entry::OpenBooks), their opening record written when
// it is still to be written, so that the choice is asked only once.
ShopLedger TakeOpenedBooks(Host& host, entry::Books books);

// The customer file's records by account number, the first of each kept.
class CustomersOnFile {
public:
    explicit CustomersOnFile(Host& host);
    const CustomerRecord* Find(std::string_view account) const;
    // The company name, or "(not on file)".
    std::string_view CompanyOf(std::string_view account) const;

private:
    std::unordered_map<std::string, CustomerRecord> records_;
};

}  // namespace tw
