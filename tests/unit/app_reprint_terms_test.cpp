// The terms and due date a reprint shows come from the invoice's posting record in the
// journal, as it was posted; an invoice without one (no journal, a voided posting, a posting
// with no due date) shows no terms.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "books/Reprint.h"
#include "platform/fake/FakeHost.h"
#include "support/TempShop.h"

namespace tw::test {
namespace {

// Journal records are written one field to a line, each ended with CR LF; an empty field still
// takes its own line, which keeps the later fields in place.
std::string Lines(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// Must stay above Cases: both are built at program start in the order they stand in this file, and
// Cases copies this text into its journals.
const std::string Opening = Lines({"#1", "opening", "2027-01-01", "", "0.00", "open", "0"});

// The fields go out in the journal's order, not in that of the parameters: the posting date comes
// before the account, and the invoice with its date and due date comes last.
std::string Posting(int number, const std::string& invoice, const std::string& invoiceDate,
                    const std::string& posted, const std::string& due) {
    return Lines({"#" + std::to_string(number), "posting", posted, "A100", "500.00", invoice,
                  invoiceDate, due});
}

struct TermsCase {
    const char* Name;
    std::string Journal;  // none: no journal file
    // Left as {} where no terms may be shown, which compares as two empty texts.
    PostedTerms Expected;
};

void PrintTo(const TermsCase& c, std::ostream* os) {
    *os << c.Name;
}

// The terms are worked out from the days up to the due date: January 2 to February 1 is 30, so Net
// 30. Where the invoice date does not read, the count starts at the posting date, and January 5 to
// January 15 gives Net 10. No days at all is "Due on receipt". Invoice 10011 checks that 1001 is
// matched as a whole number and not as a prefix, and the void names record 2, the posting.
const TermsCase Cases[] = {
    {"FromTheInvoiceDate",
     Opening + Posting(2, "1001", "01/02/27", "2027-01-05", "2027-02-01"),
     {"Net 30", "02/01/27"}},
    {"FromThePostingDateWhenTheInvoiceDateDoesNotRead",
     Opening + Posting(2, "1001", "January 2nd", "2027-01-05", "2027-01-15"),
     {"Net 10", "01/15/27"}},
    {"DueOnReceipt",
     Opening + Posting(2, "1001", "01/02/27", "2027-01-02", "2027-01-02"),
     {"Due on receipt", "01/02/27"}},
    {"NoJournal", "", {}},
    {"PostedWithoutADueDate", Opening + Posting(2, "1001", "01/02/27", "2027-01-02", ""), {}},
    {"OnlyAnotherInvoicePosted",
     Opening + Posting(2, "10011", "01/02/27", "2027-01-02", "2027-02-01"),
     {}},
    {"ThePostingVoided",
     Opening + Posting(2, "1001", "01/02/27", "2027-01-02", "2027-02-01") +
         Lines({"#3", "void", "2027-01-03", "A100", "500.00", "2"}),
     {}},
};

class ReprintTerms : public ::testing::TestWithParam<TermsCase> {};

TEST_P(ReprintTerms, AreThoseOfThePostingRecord) {
    TempShop shop;
    fake::FakeHost host;
    // The TempShop made above is the current folder, so the file lands there. The empty text
    // writes no file at all, which is a different case from an empty journal.
    if (!GetParam().Journal.empty())
        TempShop::WriteFile("receivables-journal.pas", GetParam().Journal);
    const PostedTerms terms = FindPostedTerms(host, "1001");
    EXPECT_EQ(terms.Terms, GetParam().Expected.Terms);
    EXPECT_EQ(terms.DueDate, GetParam().Expected.DueDate);
}

INSTANTIATE_TEST_SUITE_P(Journals, ReprintTerms, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<TermsCase>& info) {
                             return info.param.Name;
                         });

}  // namespace
}  // namespace tw::test
