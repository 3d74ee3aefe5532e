// "New Code": the product dialog's OK stores while the dialog is open; the taxable buttons
// read as a run of radio buttons.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dialogs/NewCode.h"
#include "dialogs/ProductDialog.h"
#include "dialogs/ReadRadioRun.h"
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
using test::StubControls;
using test::TempShop;

// The question as the dialog code passes it, with a real carriage return. The log writes that
// character as a backslash and an r, which is why ReplaceLine spells the text a second time.
const std::string ReplaceQuestion = "This number allready exists!\rReplace with new setup?";

// Builds the log line expected when the replace question is shown. The caption is the product
// code, so the line also tells which code was found in the file.
std::string ReplaceLine(const std::string& caption) {
    return "message dialog question yes-no caption=\"" + caption +
           "\" text=\"This number allready exists!\\rReplace with new setup?\"";
}

// Keeps the log lines that start with one of four prefixes, in the order they were logged, so a
// test can compare the whole sequence without depending on other entries. rfind with position 0
// looks at the start of the line alone, and no line can match two of the prefixes.
std::vector<std::string> Events(const FakeHost& host) {
    std::vector<std::string> events;
    for (const std::string& line : host.Log()) {
        for (const char* prefix : {"message ", "focus ", "press ", "dialog-end "}) {
            if (line.rfind(prefix, 0) == 0)
                events.push_back(line);
        }
    }
    return events;
}

// A product takes four lines in win_f3.pas: code, description, unit price and taxable. Expected
// files are built by joining such records.
const std::string Hammer = CrLf({"H1", "Claw hammer", "12.50", "YES"});
const std::string Nails = CrLf({"N7", "Nails, box of 100", "3.10", "NO"});

struct RadioCase {
    const char* Name;
    // An empty list leaves both buttons unchecked, which is stored as "NO".
    std::vector<int> Clicks;  // in order; automatic radios clear the other one
    const char* Taxable;
};
// GoogleTest finds this overload through the namespace of its argument and uses it to name the row
// in a failure message.
void PrintTo(const RadioCase& row, std::ostream* out) {
    *out << row.Name << " (taxable " << row.Taxable << ")";
}

class TaxableButtons : public ::testing::TestWithParam<RadioCase> {};

// The code S3 is not in the file, so OK raises no replace question and the new record lands after
// the hammer. Its last line is then the only thing that differs between the rows.
TEST_P(TaxableButtons, GiveYesOnlyWhenYesAloneIsChecked) {
    const RadioCase& c = GetParam();
    TempShop shop;
    TempShop::WriteFile("win_f3.pas", Hammer);
    FakeHost host;
    DialogAnswer answer = DialogNamed(ProductCodeTemplateName)
                              .Type(ProductCodeEditId, "S3")
                              .Type(DescriptionEditId, "Saw")
                              .Type(UnitPriceEditId, "9");
    // The clicks are added in the order of the row, since the last one decides: Yes then No is
    // stored as "NO", No then Yes as "YES".
    for (int id : c.Clicks) answer.Check(id);
    host.Answer(answer.Ok());

    RunNewCode(host);

    EXPECT_EQ(TempShop::ReadFile("win_f3.pas"), Hammer + CrLf({"S3", "Saw", "9", c.Taxable}));
}

INSTANTIATE_TEST_SUITE_P(
    ProductDialog, TaxableButtons,
    ::testing::Values(RadioCase{"NeitherChecked", {}, "NO"},
                      RadioCase{"YesChecked", {TaxableYesId}, "YES"},
                      RadioCase{"NoChecked", {TaxableNoId}, "NO"},
                      RadioCase{"YesThenNo", {TaxableYesId, TaxableNoId}, "NO"},
                      RadioCase{"NoThenYes", {TaxableNoId, TaxableYesId}, "YES"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(ReadRadioRun, CountsEveryStateButUncheckedAndReadsAtMostSixteenButtons) {
    StubControls controls;
    // An indeterminate button counts as checked, so Yes in that state with No unchecked still
    // reads as "YES".
    controls.Checks[TaxableYesId] = CheckState::Indeterminate;
    EXPECT_EQ(ReadTaxableText(controls), "YES");
    controls.Checks[TaxableNoId] = CheckState::Checked;
    EXPECT_EQ(ReadTaxableText(controls), "NO");  // both: not Yes alone

    StubControls run;
    run.Checks[500] = CheckState::Checked;
    run.Checks[515] = CheckState::Checked;
    run.Checks[516] = CheckState::Checked;  // beyond the set's 16 positions
    RadioSet checked;
    // A bit left from earlier use must not survive the call; if it did, position 3 would show up
    // in the expected set below.
    checked.set(3);  // emptied before use
    ReadRadioRun(run, checked, 500, 530);
    // Position 0 stands for the first id of the run. A bitset string starts with the highest bit,
    // so the left 1 is position 15 (id 515) and the right 1 is position 0 (id 500).
    EXPECT_EQ(checked, RadioSet("1000000000000001"));
    // The run 500 to 530 names 31 ids, but the set has room for 16. The buttons from 516 on must
    // not even be asked about, although 516 is checked.
    ASSERT_EQ(run.Asked.size(), 16u);
    EXPECT_EQ(run.Asked.front(), 500);
    EXPECT_EQ(run.Asked.back(), 515);
}

// One run of the dialog: the file before it, the script of the user, the answers to the replace
// questions, and the events and file expected afterwards.
struct StoreCase {
    const char* Name;
    std::string Before;
    // What the user does in the dialog; the messages the script answers, in order.
    std::function<DialogAnswer(DialogAnswer)> Actions;
    std::vector<bool> ReplaceAnswers;  // Yes / No to each question, in order
    // The complete filtered log, so an unexpected question or a missing one fails the row even
    // when the file comes out right.
    std::vector<std::string> Events;
    std::string After;
};
void PrintTo(const StoreCase& row, std::ostream* out) {
    *out << row.Name;
}

class StoringAProduct : public ::testing::TestWithParam<StoreCase> {};

// Runs the scripted dialog against a real file in a temporary shop, then checks both what the user
// saw and what was stored. The rows with a No answer show that nothing is written until a later OK
// goes through.
TEST_P(StoringAProduct, StoresAsAnsweredAndKeepsTheDialogOpenOnNo) {
    const StoreCase& c = GetParam();
    TempShop shop;
    TempShop::WriteFile("win_f3.pas", c.Before);
    FakeHost host;
    // The row receives a script already bound to the product dialog and adds the typing and the
    // button presses to it.
    host.Answer(c.Actions(DialogNamed(ProductCodeTemplateName)));
    // The questions come up while the dialog is open, so their answers follow the dialog's own
    // script, one for every time OK meets a code already in the file.
    for (bool yes : c.ReplaceAnswers) {
        host.Answer(yes ? Message(ReplaceQuestion).Yes() : Message(ReplaceQuestion).No());
    }

    RunNewCode(host);

    EXPECT_EQ(Events(host), c.Events);
    EXPECT_EQ(TempShop::ReadFile("win_f3.pas"), c.After);
}

// Fills in the whole dialog with code H1, which the Hammer record already uses, so an OK on a file
// holding that record leads to the replace question. The caller adds the closing button, which
// lets the rows try Yes, No and Cancel on the same texts.
DialogAnswer TypeHammer(DialogAnswer answer) {
    return answer.Type(ProductCodeEditId, "H1")
        .Type(DescriptionEditId, "Steel hammer")
        .Type(UnitPriceEditId, "14.00")
        .Check(TaxableYesId);
}

// The record TypeHammer leads to once it is stored. It differs from Hammer in description and
// price, so an old record left in place would be noticed.
const std::string NewHammer = CrLf({"H1", "Steel hammer", "14.00", "YES"});

// In the events, "press 1" is OK and "press 2" is Cancel, and the number after "dialog-end" is the
// one that closed the dialog. A replaced record is removed from its place and the new one goes to
// the end: H1, N7 becomes N7, H1.
INSTANTIATE_TEST_SUITE_P(
    ProductDialog, StoringAProduct,
    ::testing::Values(
        StoreCase{"NewCodeAppended",
                  Hammer,
                  [](DialogAnswer a) {
                      return a.Type(ProductCodeEditId, "N7")
                          .Type(DescriptionEditId, "Nails, box of 100")
                          .Type(UnitPriceEditId, "3.10")
                          .Check(TaxableNoId)
                          .Ok();
                  },
                  {},
                  {"press 1", "dialog-end PRODUCTCODE 1"},
                  Hammer + Nails},
        StoreCase{"TextsCutToTenFiftyTen",
                  "",
                  [](DialogAnswer a) {
                      // The cut happens when the texts are stored: 14 characters of code become
                      // 10, 58 of description become 50, and "1234567.8901" loses its last two
                      // characters to become "1234567.89". The price is cut as text, not rounded.
                      return a.Type(ProductCodeEditId, "ABCDEFGHIJKLMN")
                          .Type(DescriptionEditId, std::string(50, 'd') + "overflow")
                          .Type(UnitPriceEditId, "1234567.8901")
                          .Ok();
                  },
                  {},
                  {"press 1", "dialog-end PRODUCTCODE 1"},
                  // the empty file's empty record does not match the code
                  CrLf({"ABCDEFGHIJ", std::string(50, 'd'), "1234567.89", "NO"})},
        StoreCase{"YesReplacesAndMovesItToTheEnd",
                  Hammer + Nails,
                  [](DialogAnswer a) { return TypeHammer(a).Ok(); },
                  {true},
                  {"press 1", ReplaceLine("H1"), "dialog-end PRODUCTCODE 1"},
                  Nails + NewHammer},
        StoreCase{"NoKeepsTheDialogOpenWithItsTextsAndOkAsksAgain",
                  Hammer + Nails,
                  [](DialogAnswer a) { return TypeHammer(a).Ok().Ok(); },
                  {false, true},
                  {"press 1", ReplaceLine("H1"), "press 1", ReplaceLine("H1"),
                   "dialog-end PRODUCTCODE 1"},
                  Nails + NewHammer},
        StoreCase{"NoThenCancelStoresNothing",
                  Hammer + Nails,
                  [](DialogAnswer a) { return TypeHammer(a).Ok().Cancel(); },
                  {false},
                  {"press 1", ReplaceLine("H1"), "press 2", "dialog-end PRODUCTCODE 2"},
                  Hammer + Nails},
        StoreCase{
            "NoThenAnotherCodeIsAppended",
            Hammer,
            [](DialogAnswer a) { return TypeHammer(a).Ok().Type(ProductCodeEditId, "H2").Ok(); },
            {false},
            {"press 1", ReplaceLine("H1"), "press 1", "dialog-end PRODUCTCODE 1"},
            Hammer + CrLf({"H2", "Steel hammer", "14.00", "YES"})},
        StoreCase{"QuestionCaptionIsTheCutCode",
                  CrLf({"LONGCODE12", "Old", "1", "NO"}),
                  [](DialogAnswer a) {
                      // The 12 characters typed are cut to "LONGCODE12" before the file is
                      // searched. Comparing the uncut text would miss the stored record and append
                      // a second one under the same code.
                      return a.Type(ProductCodeEditId, "LONGCODE1234")
                          .Type(DescriptionEditId, "New")
                          .Type(UnitPriceEditId, "2")
                          .Ok();
                  },
                  {true},
                  {"press 1", ReplaceLine("LONGCODE12"), "dialog-end PRODUCTCODE 1"},
                  CrLf({"LONGCODE12", "New", "2", "NO"})},
        StoreCase{"CodeDifferingOnlyInCaseIsNew",
                  Hammer,
                  [](DialogAnswer a) {
                      // Codes are compared with case, so "h1" does not match "H1": no question is
                      // asked and both records stay.
                      return a.Type(ProductCodeEditId, "h1")
                          .Type(DescriptionEditId, "Small")
                          .Type(UnitPriceEditId, "0")  // a price of 0 is a price
                          .Ok();
                  },
                  {},
                  {"press 1", "dialog-end PRODUCTCODE 1"},
                  Hammer + CrLf({"h1", "Small", "0", "NO"})},
        StoreCase{"CancelStoresNothing",
                  Hammer,
                  [](DialogAnswer a) { return TypeHammer(a).Cancel(); },
                  {},
                  {"press 2", "dialog-end PRODUCTCODE 2"},
                  Hammer}),
    [](const auto& info) { return std::string(info.param.Name); });

// Holds a real carriage return, as the message box receives it; the expected log line passes it
// through Escaped to get the written form.
const std::string NotAPrice =
    "Unit Price: enter the price as a number, such as 12.50,\rwithout $ or commas.";

// A price text that OK must refuse.
struct PriceCase {
    const char* Name;
    std::string Typed;
};
void PrintTo(const PriceCase& row, std::ostream* out) {
    *out << row.Name << " (\"" << row.Typed << "\")";
}

class RefusedPrice : public ::testing::TestWithParam<PriceCase> {};

// A price that would reach the invoice as 0.00 is refused before the replace question, the
// dialog stays open with the price selected, and a price typed over it is stored.
TEST_P(RefusedPrice, IsNamedBeforeTheReplaceQuestionAndTheDialogStaysOpen) {
    TempShop shop;
    TempShop::WriteFile("win_f3.pas", Hammer + Nails);
    FakeHost host;
    // The second Type on the price edit replaces the 14.00 from TypeHammer with the text of the
    // row. The first OK meets that text, and the second OK meets 14.00 again; the other fields are
    // not typed a second time and so must have kept their contents.
    host.Answer(TypeHammer(DialogNamed(ProductCodeTemplateName))
                    .Type(UnitPriceEditId, GetParam().Typed)
                    .Ok()
                    .Type(UnitPriceEditId, "14.00")
                    .Ok());
    // The warning is answered before the question, and there is just one answer for the question.
    // Asking about the replacement on the first OK as well would break the order of events
    // expected below.
    host.Answer(Message(NotAPrice).Ok());
    host.Answer(Message(ReplaceQuestion).Yes());

    RunNewCode(host);

    // The warning belongs to edit 303, the unit price, and the focus returns there with the text
    // selected, so typing replaces the refused price. Only after the second press does the replace
    // question appear.
    EXPECT_EQ(Events(host), (std::vector<std::string>{
                                "press 1",
                                "message edit:303 warning ok caption=\"Data error\" text=\"" +
                                    fake::Escaped(NotAPrice) + "\"",
                                "focus 303 all-selected", "press 1", ReplaceLine("H1"),
                                "dialog-end PRODUCTCODE 1"}));
    // The file shows a single replacement with the corrected price; the refused text never reached
    // it.
    EXPECT_EQ(TempShop::ReadFile("win_f3.pas"), Nails + NewHammer);
}

// Each text holds something beyond a plain number or no digits at all. "12.50 " is refused for its
// trailing blank alone, while 12.50 itself is the example the message gives.
INSTANTIATE_TEST_SUITE_P(ProductDialog, RefusedPrice,
                         ::testing::Values(PriceCase{"DollarSign", "$24.99"},
                                           PriceCase{"ThousandsComma", "1,234.50"},
                                           PriceCase{"DecimalComma", "12,50"},
                                           PriceCase{"TrailingBlank", "12.50 "},
                                           PriceCase{"Empty", ""}, PriceCase{"PointAlone", "."},
                                           PriceCase{"Words", "free"}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The dialog is cancelled at once, since only its opening state matters here. The texts are cut
// later, at OK, as the row TextsCutToTenFiftyTen shows.
TEST(ProductDialog, OpensWithEmptyEditsThatHaveNoLimitOfTheirOwn) {
    TempShop shop;
    TempShop::WriteFile("win_f3.pas", "");
    FakeHost host;
    host.Answer(DialogNamed(ProductCodeTemplateName).Cancel());
    RunNewCode(host);
    // The description is compared whole, so a changed caption or a text already present in edits
    // 301 to 303 makes the test fail.
    EXPECT_EQ(host.Shown(), (std::vector<std::string>{
                                "dialog PRODUCTCODE owner=window caption=\"New Product Code\" "
                                "301=\"\" 302=\"\" 303=\"\""}));
}

}  // namespace
}  // namespace tw
