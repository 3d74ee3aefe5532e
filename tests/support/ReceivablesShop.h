// A shop keeping receivables for the tests of the window's receivables commands: the entry
// shop's customers, and a journal written here line by line in the journal's format (an
// opening, then invoices 1001 and 1002 of A100 and 1003 of B200), so that what the program
// appends is compared with bytes this file spells out, never with the program's own writer.
#pragma once

#include <initializer_list>
#include <string>

#include "support/EntrySession.h"

namespace tw::test {

inline constexpr const char* JournalName = "receivables-journal.pas";

// One record: its lines, each ended by CR LF.
inline std::string Record(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

inline std::string Posting(int number, const std::string& account, const std::string& amount,
                           const std::string& invoice, const std::string& date,
                           const std::string& due) {
    return Record({"#" + std::to_string(number), "posting", date, account, amount, invoice,
                   date.substr(5, 2) + "/" + date.substr(8, 2) + "/" + date.substr(2, 2), due});
}

// Records 1 to 4: A100 owes 500.00 on 1001 (due first) and 734.00 on 1002; B200 100.00 on 1003.
inline std::string StandardJournal() {
    return Record({"#1", "opening", "2005-10-01", "", "0.00", "open", "0"}) +
           Posting(2, "A100", "500.00", "1001", "2005-11-01", "2005-12-01") +
           Posting(3, "A100", "734.00", "1002", "2005-11-15", "2005-12-15") +
           Posting(4, "B200", "100.00", "1003", "2005-12-01", "2005-12-31");
}

class ReceivablesShop : public EntryShop {
protected:
    void SetUp() override {
        EntryShop::SetUp();
        TempShop::WriteFile("win_f6.pas", "");
        TempShop::WriteFile(JournalName, StandardJournal());
    }

    // What the journal holds past the standard records (the records a command appended).
    static std::string Appended() {
        const std::string all = TempShop::ReadFile(JournalName);
        const std::string standard = StandardJournal();
        EXPECT_EQ(all.substr(0, standard.size()), standard) << "the journal was rewritten";
        return all.size() < standard.size() ? all : all.substr(standard.size());
    }
};

// The prompts of the receivables commands, as they word themselves.
inline Step AccountPrompt(std::string caption, std::string offered, PromptAction action) {
    return AskWith(std::move(caption), "Enter Account No:", 10, std::move(offered),
                   std::move(action));
}
inline Step DatePrompt(std::string caption, std::string prompt, PromptAction action) {
    return AskWith(std::move(caption), std::move(prompt), 10, "2005-12-31", std::move(action));
}
inline Step MethodPrompt(std::string caption, PromptAction action, std::string account = "A100") {
    return AskWith(std::move(caption), account + ": check, cash, card, transfer or other:", 10,
                   "check", std::move(action));
}
inline Step ReferencePrompt(std::string caption, PromptAction action,
                            std::string account = "A100") {
    return AskWith(std::move(caption), account + ": reference (a check number):", 30, "",
                   std::move(action));
}
inline Step Closing(std::string caption, std::string text) {
    return MessageStep(std::move(caption), std::move(text), "information ok", MessageResult::Ok);
}

}  // namespace tw::test
