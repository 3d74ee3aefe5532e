/*
 * Keeps the shop's days and the accounts that differ from them, and carries both to and from a
 * text file. Reading starts from the defaults and lays over them what the lines give, passing each
 * pair through SetAccount, so an account listed twice ends up with one entry and its last days.
 * Writing puts out the shop's days and then the pairs in list order, the layout reading expects.
 */
#include "receivables/PaymentTerms.h"

#include <algorithm>
#include <cstdint>

#include "datafiles/DataFileNames.h"
#include "datafiles/DataFileReader.h"
#include "datafiles/DataFileWriter.h"

namespace tw {

int PaymentTerms::DaysFor(std::string_view account) const {
    for (const auto& [number, days] : AccountDays)
        if (number == account)
            return days;
    return ShopDays;
}

void PaymentTerms::SetAccount(std::string_view account, std::optional<int> days) {
    auto held = std::find_if(AccountDays.begin(), AccountDays.end(),
                             [&](const auto& entry) { return entry.first == account; });
    if (!days) {
        if (held != AccountDays.end())
            AccountDays.erase(held);
    } else if (held != AccountDays.end()) {
        // Changed in place, so the account keeps its position in the list and in the written file.
        held->second = *days;
    } else {
        AccountDays.emplace_back(std::string(account), *days);
    }
}

std::optional<int> ReadTermsDays(std::string_view text) {
    // Three digits at most keep `days` within 999, so the sum cannot overflow before the test
    // against LongestTerms; "007" reads as 7.
    if (text.empty() || text.size() > 3)
        return std::nullopt;
    int days = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        days = days * 10 + (c - '0');
    }
    if (days > LongestTerms)
        return std::nullopt;
    return days;
}

PaymentTerms ReadPaymentTerms(Host& host) {
    PaymentTerms terms;
    if (!ProbeDataFileName(PaymentTermsFileName))
        return terms;
    DataFileReader file(host);
    file.OpenForReading(PaymentTermsFileName);
    std::string spill;
    auto nextLine = [&](std::string& line) {
        if (file.AtEnd())
            return false;
        // Asking for one character more than the limit tells a line that is too long from one that
        // just fits.
        const ReadLineResult read = file.ReadLine(spill, DefaultFieldLimit + 1);
        line = std::string(read.Text);
        if (read.Length > DefaultFieldLimit)
            line.clear();  // longer than any account number: reads as none
        return true;
    };
    std::string line;
    if (nextLine(line)) {
        // A first line that does not read is still used up, and the shop keeps DefaultShopTerms.
        if (const std::optional<int> days = ReadTermsDays(line))
            terms.ShopDays = *days;
    }
    std::string account;
    // Both lines are taken before either is judged, so a bad pair is skipped whole and the next
    // one still starts at its account.
    while (nextLine(account) && nextLine(line)) {
        const std::optional<int> days = ReadTermsDays(line);
        if (!account.empty() && days)
            terms.SetAccount(account, days);
    }
    file.Close();
    return terms;
}

void WritePaymentTerms(Host& host, const PaymentTerms& terms) {
    DataFileWriter file(host);
    file.CreateReplacement(ScratchFileName, PaymentTermsFileName);
    file.WriteInteger(terms.ShopDays);
    file.EndLine();
    for (const auto& [account, days] : terms.AccountDays) {
        file.WriteField(account);
        file.EndLine();
        file.WriteInteger(days);
        file.EndLine();
    }
    file.CommitReplacement();
}

std::string TermsText(int days) {
    return days == 0 ? std::string("Due on receipt") : "Net " + std::to_string(days);
}

}  // namespace tw
