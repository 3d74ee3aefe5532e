// "Delete": listing account numbers and product codes, deleting the selected entry from its
// file, and emptying the invoice database.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/DeleteDialog.h"
#include "platform/fake/FakeHost.h"
#include "resources/ControlIds.h"
#include "support/StubControls.h"
#include "support/TempShop.h"

namespace tw {
namespace {

using fake::DialogNamed;
using fake::FakeHost;
using fake::Message;
using test::CrLf;
using test::StubControls;
using test::TempShop;

constexpr int ListAccounts = ListAccountsButtonId;
constexpr int ListCodes = ListCodesButtonId;
constexpr int DeleteInvoices = DeleteInvoicesButtonId;
// Accounts and codes share this one list box, so what a selected index means depends on which list
// button was pressed last.
constexpr int List = EntryListId;

// Only the first two lines vary, because the tests tell records apart by account and company; the
// other three are filler that completes the five-line record.
std::string Customer(const std::string& account, const std::string& company) {
    return CrLf({account, company, "1", "2 Main St", "Austin, TX"});
}
// A product record has four lines, not five, with the code on the first; the rest is filler here.
std::string Product(const std::string& code) {
    return CrLf({code, "Thing", "1.00", "NO"});
}

// The message text is the bare entry, and the caption alone says whether a customer or a code is
// about to go. The owner is the dialog, since the question is asked while it is open.
std::string AskLine(const std::string& caption, const std::string& entry) {
    return "message dialog question yes-no caption=\"" + caption + "\" text=\"" + entry + "\"";
}

// Drops the line logged for opening the dialog, so the tests compare just the questions and their
// order.
std::vector<std::string> Messages(const FakeHost& host) {
    std::vector<std::string> messages;
    for (const std::string& line : host.Shown()) {
        if (line.rfind("message ", 0) == 0)
            messages.push_back(line);
    }
    return messages;
}

// Both files are written for each row, and Button decides which of them must fill the list.
struct ListingCase {
    const char* Name;
    std::string Customers;
    std::string Products;
    int Button;
    // The complete list expected afterwards, in file order, with duplicates and empty entries
    // kept.
    std::vector<std::string> Entries;
};
void PrintTo(const ListingCase& row, std::ostream* out) {
    *out << row.Name << " (" << row.Entries.size() << " entries)";
}

class Listing : public ::testing::TestWithParam<ListingCase> {};

// Calls OnCommand directly with stub controls instead of running a scripted dialog, so the list
// can be given contents beforehand and inspected afterwards.
TEST_P(Listing, ShowsEveryRecordInFileOrder) {
    const ListingCase& c = GetParam();
    TempShop shop;
    TempShop::WriteFile("win_f1.pas", c.Customers);
    TempShop::WriteFile("win_f3.pas", c.Products);
    FakeHost host;
    DeleteDialog dialog(host);
    StubControls controls;
    // An entry from an earlier listing; it must be gone afterwards, because listing replaces the
    // contents and does not add to them.
    controls.Lists[List] = {"left over"};

    EXPECT_TRUE(dialog.OnCommand(c.Button, Notify::Clicked, controls));

    EXPECT_EQ(controls.Lists[List], c.Entries);
    // Listing alone must not ask or report anything.
    EXPECT_TRUE(host.Shown().empty());
}

// Its first ten letters are the other entry used beside it, so code that cut entries to ten
// characters would make the two look the same.
const std::string Fourteen = "ABCDEFGHIJKLMN";

// An empty file still gives one empty entry, and a blank line after the last record gives one
// more, so A1 followed by a blank line lists as "A1" and "". Nothing is sorted or merged: Z9 stays
// ahead of A1, and a repeated A1 appears twice.
INSTANTIATE_TEST_SUITE_P(
    DeleteDialog, Listing,
    ::testing::Values(
        ListingCase{"EmptyCustomerFileGivesOneEmptyEntry", "", "", ListAccounts, {""}},
        ListingCase{"AccountsUnsorted",
                    Customer("Z9", "Zed") + Customer("A1", "Ay"),
                    "",
                    ListAccounts,
                    {"Z9", "A1"}},
        ListingCase{"TrailingBlankLineGivesOneMoreEmptyEntry",
                    Customer("A1", "Ay") + "\r\n",
                    "",
                    ListAccounts,
                    {"A1", ""}},
        ListingCase{"DuplicatesListedTwice",
                    Customer("A1", "Ay") + Customer("B2", "Bee") + Customer("A1", "Again"),
                    "",
                    ListAccounts,
                    {"A1", "B2", "A1"}},
        ListingCase{"LongAccountNumberListedWhole",
                    Customer(Fourteen, "Long") + Customer("ABCDEFGHIJ", "Ten"),
                    "",
                    ListAccounts,
                    {Fourteen, "ABCDEFGHIJ"}},
        ListingCase{"LongProductCodeListedWhole",
                    "",
                    Product(Fourteen) + Product("ABCDEFGHIJ"),
                    ListCodes,
                    {Fourteen, "ABCDEFGHIJ"}},
        ListingCase{"EmptyProductFileGivesOneEmptyEntry", "", "", ListCodes, {""}},
        ListingCase{"CodesUnsorted",
                    "",
                    Product("W5") + Product("B1") + Product("W5"),
                    ListCodes,
                    {"W5", "B1", "W5"}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(DeleteDialog, YesRemovesBothDuplicatesFromTheFileButOnlyTheSelectedEntry) {
    TempShop shop;
    const std::string bee = Customer("B2", "Bee");
    TempShop::WriteFile("win_f1.pas", Customer("A1", "Ay") + bee + Customer("A1", "Again"));
    FakeHost host;
    host.Answer(DialogNamed(DeleteTemplateName)
                    .Press(ListAccounts)
                    .Select(List, 0)  // the first A1
                    .Select(List, 1)  // the list is now B2, A1: the remaining A1
                    .Cancel());
    // The first Yes already removes both A1 records from the file, but the list loses just index 0
    // and goes from A1, B2, A1 to B2, A1. The second Yes therefore finds no record to remove and
    // must still take the entry off without harming B2.
    host.Answer(Message("A1").Yes());
    host.Answer(Message("A1").Yes());

    RunDelete(host);

    EXPECT_EQ(Messages(host), (std::vector<std::string>{AskLine("Delete this customer?", "A1"),
                                                        AskLine("Delete this customer?", "A1")}));
    EXPECT_EQ(TempShop::ReadFile("win_f1.pas"), bee);
}

TEST(DeleteDialog, NoKeepsTheEntryAndAnotherSelectionAsksAboutTheNewEntry) {
    TempShop shop;
    const std::string ay = Customer("A1", "Ay");
    TempShop::WriteFile("win_f1.pas", ay + Customer("B2", "Bee"));
    FakeHost host;
    // The No leaves A1 at index 0, so index 1 is still B2. After the Yes to B2 the list is A1
    // alone, and selecting index 0 must ask again and not remember the earlier No.
    host.Answer(DialogNamed(DeleteTemplateName)
                    .Press(ListAccounts)
                    .Select(List, 0)
                    .Select(List, 1)
                    .Select(List, 0)  // still listed after the No
                    .Cancel());
    host.Answer(Message("A1").No());
    host.Answer(Message("B2").Yes());
    host.Answer(Message("A1").No());

    RunDelete(host);

    EXPECT_EQ(Messages(host), (std::vector<std::string>{AskLine("Delete this customer?", "A1"),
                                                        AskLine("Delete this customer?", "B2"),
                                                        AskLine("Delete this customer?", "A1")}));
    // Of the three answers only the Yes to B2 may change the file.
    EXPECT_EQ(TempShop::ReadFile("win_f1.pas"), ay);
}

TEST(DeleteDialog, LongAccountNumberIsRemovedExactly) {
    TempShop shop;
    const std::string ten = Customer("ABCDEFGHIJ", "Ten");
    // The second number is the first ten letters of the first one. A comparison limited to ten
    // characters would remove both records, or the wrong one.
    TempShop::WriteFile("win_f1.pas", Customer(Fourteen, "Long") + ten);
    FakeHost host;
    host.Answer(DialogNamed(DeleteTemplateName).Press(ListAccounts).Select(List, 0).Cancel());
    host.Answer(Message(Fourteen).Yes());

    RunDelete(host);

    EXPECT_EQ(Messages(host),
              (std::vector<std::string>{AskLine("Delete this customer?", Fourteen)}));
    EXPECT_EQ(TempShop::ReadFile("win_f1.pas"), ten);
}

// The same check as for accounts, on the product file: the fourteen-letter code must be shown
// whole in the question and matched whole in the file.
TEST(DeleteDialog, LongProductCodeIsRemovedExactly) {
    TempShop shop;
    const std::string ten = Product("ABCDEFGHIJ");
    TempShop::WriteFile("win_f3.pas", Product(Fourteen) + ten);
    FakeHost host;
    host.Answer(DialogNamed(DeleteTemplateName).Press(ListCodes).Select(List, 0).Cancel());
    host.Answer(Message(Fourteen).Yes());

    RunDelete(host);

    EXPECT_EQ(Messages(host), (std::vector<std::string>{AskLine("Delete this code?", Fourteen)}));
    EXPECT_EQ(TempShop::ReadFile("win_f3.pas"), ten);
}

TEST(DeleteDialog, DeletingTheEmptyEntriesEmptiesTheFileOrDropsTheBlankLine) {
    TempShop shop;
    const std::string ay = Customer("A1", "Ay");
    // This file lists as A1 and an empty entry, so index 1 below is the blank line at the end.
    // Deleting it must take away that line break and nothing of A1's record.
    TempShop::WriteFile("win_f1.pas", ay + "\r\n");
    TempShop::WriteFile("win_f3.pas", "");
    FakeHost host;
    // The second list button refills the same list box, so index 0 then means the empty entry of
    // the product file, not A1.
    host.Answer(DialogNamed(DeleteTemplateName)
                    .Press(ListAccounts)
                    .Select(List, 1)
                    .Press(ListCodes)
                    .Select(List, 0)
                    .Cancel());
    host.Answer(Message("").Yes());
    host.Answer(Message("").Yes());

    RunDelete(host);

    EXPECT_EQ(Messages(host), (std::vector<std::string>{AskLine("Delete this customer?", ""),
                                                        AskLine("Delete this code?", "")}));
    EXPECT_EQ(TempShop::ReadFile("win_f1.pas"), ay);
    // Removing the one empty entry of an empty file must leave it empty and not write a blank
    // record into it.
    EXPECT_EQ(TempShop::ReadFile("win_f3.pas"), "");
}

TEST(DeleteDialog, ListedCodesDeleteFromTheProductFileOnly) {
    TempShop shop;
    // This account has the same text as a product code, so a delete sent to the wrong file would
    // show up as a missing customer.
    const std::string customers = Customer("W5", "Same text as a code");
    TempShop::WriteFile("win_f1.pas", customers);
    TempShop::WriteFile("win_f3.pas", Product("B1") + Product("W5"));
    FakeHost host;
    host.Answer(DialogNamed(DeleteTemplateName)
                    .Press(ListAccounts)
                    .Press(ListCodes)  // replaces the accounts
                    .Select(List, 1)
                    .Cancel());
    host.Answer(Message("W5").Yes());

    RunDelete(host);

    EXPECT_EQ(Messages(host), (std::vector<std::string>{AskLine("Delete this code?", "W5")}));
    EXPECT_EQ(TempShop::ReadFile("win_f3.pas"), Product("B1"));
    EXPECT_EQ(TempShop::ReadFile("win_f1.pas"), customers);
}

// Covers three situations: No with a database present, Yes with one present, and Yes with none.
// Each uses its own shop and host, so neither files nor leftover answers pass from one to the
// next.
TEST(DeleteDialog, DeleteInvoicesAsksAndYesLeavesAnExistingEmptyDatabase) {
    // The contents matter only as bytes: No must leave them exactly as they are, and Yes must
    // remove them all.
    const std::string posted =
        "*1001\r\nA1\r\n03/05/94\r\n03/05/94\r\nPO\r\n" + std::string(160, ' ') + "  END\r\n";
    // The double space in the caption and the space before the exclamation mark belong to the
    // expected text. The log shows the line break escaped, while the scripted answer below needs
    // the real carriage return.
    const std::string warning =
        "message dialog warning yes-no caption=\"Delete  All Invoices?\" text=\"Caution: "
        "Answering yes will\\rerase all invoices in the database !\"";
    const std::string caution = "Caution: Answering yes will\rerase all invoices in the database !";
    {
        TempShop shop;
        TempShop::WriteFile("win_f6.pas", posted);
        FakeHost host;
        host.Answer(DialogNamed(DeleteTemplateName).Press(DeleteInvoices).Cancel());
        host.Answer(Message(caution).No());
        RunDelete(host);
        EXPECT_EQ(Messages(host), (std::vector<std::string>{warning}));
        EXPECT_EQ(TempShop::ReadFile("win_f6.pas"), posted);
    }
    // With no database to begin with, Yes must create an empty one, so both rounds end in the same
    // state.
    for (bool present : {true, false}) {
        SCOPED_TRACE(present ? "database present" : "database missing");
        TempShop shop;
        TempShop::WriteFile("win_f1.pas", Customer("A1", "Ay"));
        if (present)
            TempShop::WriteFile("win_f6.pas", posted);
        FakeHost host;
        // The list is left alone: the listed entry still asks afterwards.
        host.Answer(DialogNamed(DeleteTemplateName)
                        .Press(ListAccounts)
                        .Press(DeleteInvoices)
                        .Select(List, 0)
                        .Cancel());
        host.Answer(Message(caution).Yes());
        host.Answer(Message("A1").No());
        RunDelete(host);
        EXPECT_EQ(Messages(host),
                  (std::vector<std::string>{warning, AskLine("Delete this customer?", "A1")}));
        // Existence is checked on its own because the file must be there after Yes, even in the
        // round that started without it.
        ASSERT_TRUE(TempShop::Exists("win_f6.pas"));
        EXPECT_EQ(TempShop::ReadFile("win_f6.pas"), "");
    }
}

TEST(DeleteDialog, SelectionBeforeAnyListingAsksNothing) {
    TempShop shop;
    FakeHost host;
    host.Answer(DialogNamed(DeleteTemplateName).Cancel());
    RunDelete(host);
    // Result 2 is what Cancel gives; the dialog ended without anything having been listed or
    // selected.
    EXPECT_EQ(host.Log().back(), "dialog-end DELETE 2");

    // Before anything is listed, a selection is nobody's entry and asks nothing.
    DeleteDialog dialog(host);
    // These controls hold a selected entry that no list button put there, so the dialog has no
    // file to delete it from.
    StubControls controls;
    controls.Lists[List] = {"A1"};
    controls.Selected = 0;
    // The command still counts as handled, although it does nothing.
    EXPECT_TRUE(dialog.OnCommand(List, Notify::SelectionChanged, controls));
    // The host is the one used for the run above, so the single line is that dialog's opening and
    // the selection has added no question.
    EXPECT_EQ(host.Shown().size(), 1u);
    EXPECT_EQ(controls.Lists[List], (std::vector<std::string>{"A1"}));
}

}  // namespace
}  // namespace tw
