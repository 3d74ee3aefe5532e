// What the printed receivables documents read of a shop: its ledger as it stands (the
// journal, the posted invoices of "win_f6.pas" and the terms, each read once) and the customer
// file's records by account. Reads only; not responsible for the opening choice (asked before).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "model/CurrentInvoice.h"
#include "platform/Host.h"
#include "receivables/Ledger.h"
#include "receivables/PaymentTerms.h"

namespace tw {

// In place of the company name of an account that is no longer on file.
inline constexpr std::string_view NotOnFile = "(not on file)";

struct ShopLedger {
    PaymentTerms Terms;
    Ledger Books;
};

// Without a journal every posted invoice counts as open for this reading, and nothing is written.
ShopLedger ReadShopLedger(Host& host);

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

// A date as typed at a prompt: YYYY-MM-DD, or as an invoice date (mm/dd/yy, mm/dd/yyyy).
std::optional<CalendarDate> ReadTypedDate(std::string_view text);

// Asks for the as-of date, today's offered: nothing when the user cancelled or the text was
// no date (then an error box has said so).
std::optional<CalendarDate> AskAsOfDate(Host& host, std::string_view caption);

}  // namespace tw
