// "New Customer": the account dialog's checked edits, and what the command stores in the
// customer file afterwards.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "dialogs/CheckedEdit.h"
#include "dialogs/NewCustomer.h"
#include "model/CurrentInvoice.h"
#include "platform/fake/FakeHost.h"
#include "resources/ControlIds.h"
#include "support/StubControls.h"
#include "support/TempShop.h"

namespace tw {
namespace {

using fake::DialogAnswer;
using fake::DialogNamed;
using fake::FakeHost;
using fake::Message;
using test::CrLf;
using test::TempShop;

// The "\r" here is a real carriage return, because this text is matched against the message
// itself. ReplaceLine instead expects the form the log prints, a backslash followed by an "r".
const std::string ReplaceQuestion = "This number allready exists!\rReplace with new setup?";

// The log names the edit with this id as the message's owner, so a report about the wrong edit
// fails the comparison even though the wording is the same for both edits.
std::string InvalidCharacterLine(int id) {
    return "message edit:" + std::to_string(id) +
           " warning ok caption=\"Data error\" text=\"Invalid character\"";
}

// The owner is "window", not "dialog", because this question is asked after the dialog has ended.
std::string ReplaceLine(const std::string& caption) {
    return "message window question yes-no caption=\"" + caption +
           "\" text=\"This number allready exists!\\rReplace with new setup?\"";
}

// What the user did and was shown inside and after the dialog, without the dialog's own line.
std::vector<std::string> Events(const FakeHost& host) {
    std::vector<std::string> events;
    for (const std::string& line : host.Log()) {
        // Matching at position 0 looks at the start of the line alone. The prefixes begin
        // differently, so a line is added at most once, and "dialog-end " does not let the opening
        // "dialog NEWACCOUNT" line through.
        for (const char* prefix : {"message ", "focus ", "press ", "dialog-end "}) {
            if (line.rfind(prefix, 0) == 0)
                events.push_back(line);
        }
    }
    return events;
}

// Fills the five edits but presses no button, so the caller has to add Ok or Cancel. Empty fields
// are typed too, which keeps the script the same shape for every record.
DialogAnswer TypeRecord(DialogAnswer answer, const CustomerRecord& record) {
    return answer.Type(AccountNumberEditId, record.AccountNumber)
        .Type(CompanyNameEditId, record.CompanyName)
        .Type(POBoxEditId, record.POBox)
        .Type(AddressEditId, record.Address)
        .Type(CityStateZipEditId, record.CityStateZip);
}

// A record is five lines in this fixed order with nothing between records. An empty field still
// takes its line, and joining two results gives the bytes of a file with two records.
std::string RecordBytes(const CustomerRecord& record) {
    return CrLf({record.AccountNumber, record.CompanyName, record.POBox, record.Address,
                 record.CityStateZip});
}

const CustomerRecord Acme{"A100", "Acme Tools", "12", "1 Elm St", "Austin, TX 78701"};
// The third field is empty on purpose: when this record is stored, its blank line must be written,
// or the address and city would move up one line.
const CustomerRecord Bolt{"B200", "Bolt and Nut", "", "9 Oak Ave", "Waco, TX 76701"};

// Whole sets are compared, so a character wrongly allowed fails the test just as one wrongly
// refused does. Codes from 128 up turn negative where char is signed, and the function has to
// refuse those as well.
TEST(CheckedEdit, AllowsExactlySpaceCommaHyphenPointSlashDigitsAndLetters) {
    std::set<int> allowed;
    for (int code = 0; code < 256; ++code) {
        if (IsAllowedAccountCharacter(static_cast<char>(code)))
            allowed.insert(code);
    }
    std::set<int> expected{' '};
    // ASCII places comma, hyphen, point and slash directly before the digits, so this run gives 4
    // + 10 = 14 codes. With the space and 2 x 26 letters that makes 1 + 14 + 52 = 67, the size
    // checked below.
    for (int code = ','; code <= '9'; ++code) expected.insert(code);
    for (int code = 'A'; code <= 'Z'; ++code) expected.insert(code);
    for (int code = 'a'; code <= 'z'; ++code) expected.insert(code);
    EXPECT_EQ(expected.size(), 67u);
    EXPECT_EQ(allowed, expected);
}

// One row of the refusal test: the texts first typed, then two edits in the order they must be
// reported, each with the text that corrects it. The edit that comes first in the dialog must be
// given as the first one, since the expected events are built in that order.
struct RefusalCase {
    // Becomes part of the test's name, so it must be unique among the rows and hold no spaces or
    // punctuation.
    const char* Name;
    CustomerRecord Typed;  // holds a refused character in two of its lines
    int FirstReported;
    std::string FirstFixed;
    int SecondReported;
    std::string SecondFixed;
};
// GoogleTest finds this overload through the type's namespace and prints the row's name in place
// of its raw bytes.
void PrintTo(const RefusalCase& row, std::ostream* out) {
    *out << row.Name;
}

class RefusedCharacters : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusedCharacters, AreReportedOnOkInTheOrderOfTheEditsOneAtATime) {
    const RefusalCase& c = GetParam();
    TempShop shop;
    TempShop::WriteFile("win_f1.pas", RecordBytes(Bolt));
    FakeHost host;
    // Both bad texts are present at the first OK, but each press may report one edit only. It
    // therefore takes three presses: two that are refused and a third that closes the dialog.
    host.Answer(TypeRecord(DialogNamed(NewAccountTemplateName), c.Typed)
                    .Ok()
                    .Type(c.FirstReported, c.FirstFixed)
                    .Ok()
                    .Type(c.SecondReported, c.SecondFixed)
                    .Ok());
    host.Answer(Message("Invalid character").Ok());
    host.Answer(Message("Invalid character").Ok());

    RunNewCustomer(host);

    // Each refusal must show the message first and then put the focus back on the same edit with
    // its text selected, so that typing replaces it. "dialog-end" may appear once, after the last
    // press.
    EXPECT_EQ(Events(host), (std::vector<std::string>{
                                "press 1",
                                InvalidCharacterLine(c.FirstReported),
                                "focus " + std::to_string(c.FirstReported) + " all-selected",
                                "press 1",
                                InvalidCharacterLine(c.SecondReported),
                                "focus " + std::to_string(c.SecondReported) + " all-selected",
                                "press 1",
                                "dialog-end NEWACCOUNT 1",
                            }));
    CustomerRecord stored = c.Typed;
    // The index is the edit's id minus the first edit's id, so the five ids must be consecutive
    // and in the order of these fields. In CompanyBeforeAddress the corrections land at indexes 1
    // and 3.
    std::string* fields[] = {&stored.AccountNumber, &stored.CompanyName, &stored.POBox,
                             &stored.Address, &stored.CityStateZip};
    *fields[c.FirstReported - AccountNumberEditId] = c.FirstFixed;
    *fields[c.SecondReported - AccountNumberEditId] = c.SecondFixed;
    // The untouched fields must be stored as first typed, which shows that a refusal does not
    // clear the other edits. The record already in the file stays in front, byte for byte.
    EXPECT_EQ(TempShop::ReadFile("win_f1.pas"), RecordBytes(Bolt) + RecordBytes(stored));
}

// "A(1)" holds two refused characters in one edit and must still give a single report. The byte in
// "Z\xFCrich" is refused because letters outside A-Z and a-z are not allowed.
INSTANTIATE_TEST_SUITE_P(
    AccountDialog, RefusedCharacters,
    ::testing::Values(RefusalCase{"CompanyBeforeAddress",
                                  {"A100", "Smith & Sons", "12", "12 Main #5", "Austin, TX 78701"},
                                  CompanyNameEditId,
                                  "Smith and Sons",
                                  AddressEditId,
                                  "12 Main 5"},
                      RefusalCase{"AccountBeforeCity",
                                  {"A(1)", "Acme", "12", "1 Elm St", "Z\xFCrich"},
                                  AccountNumberEditId,
                                  "A1",
                                  CityStateZipEditId,
                                  "Zurich"},
                      RefusalCase{"TabInBoxApostropheInAddress",
                                  {"A100", "Acme", "Box\t9", "O'Hara St", "Austin"},
                                  POBoxEditId,
                                  "Box 9",
                                  AddressEditId,
                                  "OHara St"}),
    [](const auto& info) { return std::string(info.param.Name); });

struct StoreCase {
    const char* Name;
    std::string Before;
    CustomerRecord Typed;
    // The optional has three states: no question expected, Yes, or No. Testing the optional itself
    // only tells whether a question comes, so the answer must be read with the star.
    std::optional<bool> ReplaceAnswer;  // set when the question must come: Yes or No
    // Read only when ReplaceAnswer is set; rows without a question leave it empty.
    std::string QuestionCaption;
    std::string After;
};
void PrintTo(const StoreCase& row, std::ostream* out) {
    *out << row.Name;
}

class StoringACustomer : public ::testing::TestWithParam<StoreCase> {};

TEST_P(StoringACustomer, AppendsOrReplacesAsAnswered) {
    const StoreCase& c = GetParam();
    TempShop shop;
    TempShop::WriteFile("win_f1.pas", c.Before);
    FakeHost host;
    host.Answer(TypeRecord(DialogNamed(NewAccountTemplateName), c.Typed).Ok());
    if (c.ReplaceAnswer) {
        host.Answer(*c.ReplaceAnswer ? Message(ReplaceQuestion).Yes()
                                     : Message(ReplaceQuestion).No());
    }

    RunNewCustomer(host);

    // The question stands after "dialog-end", so by then the dialog is gone, and a No drops the
    // typed record instead of returning the user to the edits.
    std::vector<std::string> expected{"press 1", "dialog-end NEWACCOUNT 1"};
    if (c.ReplaceAnswer)
        expected.push_back(ReplaceLine(c.QuestionCaption));
    EXPECT_EQ(Events(host), expected);
    EXPECT_EQ(TempShop::ReadFile("win_f1.pas"), c.After);
}

const CustomerRecord NewAcme{"A100", "Acme Tools Inc", "77", "5 Pine Rd", "Dallas, TX 75201"};
// Shares its number with Acme but nothing else, so a file holding both has two records that one
// Yes must remove.
const CustomerRecord OldAcme2{"A100", "Acme Second", "", "", ""};
const CustomerRecord Empty{"", "", "", "", ""};
// Fifty characters is the limit the edits show when the dialog opens. A row types three more, and
// these must be missing from the stored number.
const std::string Fifty(50, 'N');

// A Yes removes every record with the number and then appends the typed one: Acme, Bolt, OldAcme2
// becomes Bolt, NewAcme. An empty file reads as one empty record, so an empty number already
// exists there and the question comes, while the same number is new beside Acme.
INSTANTIATE_TEST_SUITE_P(
    AccountDialog, StoringACustomer,
    ::testing::Values(StoreCase{"NewNumberAppendedWithoutQuestion",
                                RecordBytes(Acme),
                                Bolt,
                                {},
                                "",
                                RecordBytes(Acme) + RecordBytes(Bolt)},
                      StoreCase{"YesReplacesAndMovesItToTheEnd",
                                RecordBytes(Acme) + RecordBytes(Bolt), NewAcme, true, "A100",
                                RecordBytes(Bolt) + RecordBytes(NewAcme)},
                      StoreCase{"YesLeavesExactlyOneRecordOfDuplicates",
                                RecordBytes(Acme) + RecordBytes(Bolt) + RecordBytes(OldAcme2),
                                NewAcme, true, "A100", RecordBytes(Bolt) + RecordBytes(NewAcme)},
                      StoreCase{"NoLeavesTheFileByteIdentical",
                                RecordBytes(Acme) + RecordBytes(Bolt), NewAcme, false, "A100",
                                RecordBytes(Acme) + RecordBytes(Bolt)},
                      StoreCase{"NumberDifferingOnlyInCaseIsNew",
                                RecordBytes(Acme),
                                {"a100", "Lower", "", "", ""},
                                {},
                                "",
                                RecordBytes(Acme) + CrLf({"a100", "Lower", "", "", ""})},
                      StoreCase{"EmptyTextsAreAccepted",
                                RecordBytes(Acme),
                                Empty,
                                {},
                                "",
                                RecordBytes(Acme) + RecordBytes(Empty)},
                      StoreCase{"EmptyNumberMeetsTheEmptyRecordOfAnEmptyFile", "", Empty, true, "",
                                RecordBytes(Empty)},
                      StoreCase{"FiftyCharacterNumberStoredWhole",
                                RecordBytes(Acme),
                                {Fifty + "XYZ", "Long", "", "", ""},
                                {},
                                "",
                                RecordBytes(Acme) + CrLf({Fifty, "Long", "", "", ""})}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(AccountDialog, CancelStoresNothingAndTheNextOpeningStartsEmpty) {
    TempShop shop;
    TempShop::WriteFile("win_f1.pas", RecordBytes(Acme));
    FakeHost host;
    host.Answer(TypeRecord(DialogNamed(NewAccountTemplateName), Bolt).Cancel());
    // "#" is a refused character, but Cancel must leave without checking the edits, so no message
    // is scripted for it.
    host.Answer(DialogNamed(NewAccountTemplateName).Type(AccountNumberEditId, "Q#").Cancel());

    RunNewCustomer(host);
    RunNewCustomer(host);

    // Each edit is logged as its id, its text and, after the slash, its length limit. Two
    // identical lines show that the texts typed before the first Cancel are not carried into the
    // second opening, and that no message was shown.
    const std::string opened =
        "dialog NEWACCOUNT owner=window caption=\"Start New Account\" 101=\"\"/50 102=\"\"/50 "
        "103=\"\"/50 104=\"\"/50 105=\"\"/50";
    EXPECT_EQ(host.Shown(), (std::vector<std::string>{opened, opened}));
    EXPECT_EQ(TempShop::ReadFile("win_f1.pas"), RecordBytes(Acme));
    // A cancelled dialog must not leave this second file behind either.
    EXPECT_FALSE(TempShop::Exists("spare.pas"));
}

}  // namespace
}  // namespace tw
