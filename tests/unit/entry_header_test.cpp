// The header chain that both entry commands run: every way it can end, what it offers at
// each prompt, and what the invoice holds afterwards. Each session runs under both commands,
// which differ here only in the caption of "Cannot find Account".
#include <gtest/gtest.h>

#include "support/EntrySession.h"

namespace tw::test {
namespace {

// Plays scripted header sessions through both entry commands and compares what the user met and
// what the invoice holds. Script must come before the command: it loads the host with the answers
// and returns the transcript to expect. The command then runs on the fixture's host and invoice,
// and Transcript and Summary give the two results to check. A separate test watches the invoice's
// flags from inside the prompts, which a check after the run could not show.
struct HeaderCase {
    const char* Name;
    Steps Session;
    std::vector<std::string> After;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// HeaderCase; a failing row is then printed by its name.
void PrintTo(const HeaderCase& row, std::ostream* out) {
    *out << row.Name;
}

struct Command {
    const char* Name;
    void (*Run)(Host&, CurrentInvoice&);
    // Handed to Script, so that one CannotFindAccount() step in a row can serve both commands.
    const char* AccountErrorCaption;
};
void PrintTo(const Command& row, std::ostream* out) {
    *out << row.Name;
}

const Command Commands[] = {
    {"Auto", RunAutoInvoice, "ERROR"},
    {"Manual", RunManualInvoice, ""},
};

// The flags after a session that stops before the purchase order is accepted: the page goes back
// to the logo alone.
const std::string Reset = "flags header=0 items=0 logo=1";

// A session may go no further than the code prompt, since after it the two commands ask different
// things. Totals are zero even after a cancel at the first prompt, but the old item goes only when
// the header is accepted, so the rows with Reset still list PreviousItem. Texts accepted before
// the stop stay, even the unknown account "Z9". In the cut PO box the prefix "PO Box " takes 7
// characters, which leaves 248 for the customer's own text: 7 + 248 = 255.
const HeaderCase HeaderCases[] = {
    {"CancelAtAccountLeavesTheOldInvoiceHeldButUnseen",
     {Repaint(), Ask("Account Number", "B200", TypeThenCancel("A100")), Repaint()},
     {Reset, "header account=\"B200\" order=\"01/01/94\" invoice=\"January 2, 1994\" po=\"PO-7\"",
      PreviousCustomer, PreviousLine, ZeroTotals, PreviousItem}},

    {"UnknownAccount",
     {Repaint(), Ask("Account Number", "B200", Type("Z9")), CannotFindAccount(), Repaint()},
     {Reset, "header account=\"Z9\" order=\"01/01/94\" invoice=\"January 2, 1994\" po=\"PO-7\"",
      PreviousCustomer, PreviousLine, ZeroTotals, PreviousItem}},

    {"AccountDifferingInCaseIsUnknown",
     {Repaint(), Ask("Account Number", "B200", Type("a100")), CannotFindAccount(), Repaint()},
     {Reset, "header account=\"a100\" order=\"01/01/94\" invoice=\"January 2, 1994\" po=\"PO-7\"",
      PreviousCustomer, PreviousLine, ZeroTotals, PreviousItem}},

    {"CancelAtOrderDateKeepsTodayOffered",
     {Repaint(), Ask("Account Number", "B200", Type("A100")),
      Ask("ORDER  DATE", "12/31/05", TypeThenCancel("12/30/05")), Repaint()},
     {Reset, "header account=\"A100\" order=\"12/31/05\" invoice=\"January 2, 1994\" po=\"PO-7\"",
      AcmeCustomer, PreviousLine, ZeroTotals, PreviousItem}},

    {"CancelAtPurchaseOrderAfterTheInvoiceDateBecameToday",
     {Repaint(), Ask("Account Number", "B200", Type("A100")),
      Ask("ORDER  DATE", "12/31/05", Type("Dec 30")),
      Ask("PURCHASE ORDER", "PO-7", TypeThenCancel("PO-8")), Repaint()},
     {Reset, "header account=\"A100\" order=\"Dec 30\" invoice=\"12/31/05\" po=\"PO-7\"",
      AcmeCustomer, PreviousLine, ZeroTotals, PreviousItem}},

    {"AcceptedHeaderStartsAnEmptyItemList",
     Join({AcmeHeader(), {Ask("CODE  NUMBER", "G2", Cancel()), Repaint()}}),
     {"flags header=1 items=0 logo=1", AcmeHeaderLine, AcmeCustomer, PreviousLine, ZeroTotals}},

    {"CustomerWithoutPOBoxGetsNoPrefix",
     {Repaint(), Ask("Account Number", "B200", Keep()), Ask("ORDER  DATE", "12/31/05", Keep()),
      Ask("PURCHASE ORDER", "PO-7", Keep()), Ask("CODE  NUMBER", "G2", Cancel()), Repaint()},
     {"flags header=1 items=0 logo=1",
      "header account=\"B200\" order=\"12/31/05\" invoice=\"12/31/05\" po=\"PO-7\"",
      PreviousCustomer, PreviousLine, ZeroTotals}},

    {"PrefixedPOBoxIsCutTo255Characters",
     {Repaint(), Ask("Account Number", "B200", Type("C300")),
      Ask("ORDER  DATE", "12/31/05", Cancel()), Repaint()},
     {Reset, "header account=\"C300\" order=\"12/31/05\" invoice=\"January 2, 1994\" po=\"PO-7\"",
      "customer \"C300|Cog Co|PO Box " + LongPOBox().substr(0, 248) + "|3 Gear Ln|Ogdenville\"",
      PreviousLine, ZeroTotals, PreviousItem}},
};

class EntryHeader : public EntryShop,
                    public ::testing::WithParamInterface<std::tuple<Command, HeaderCase>> {};

TEST_P(EntryHeader, EndsAsScripted) {
    const auto& [command, row] = GetParam();
    std::vector<std::string> expected = Script(host, row.Session, command.AccountErrorCaption);
    command.Run(host, invoice);
    EXPECT_EQ(Transcript(host), expected);
    EXPECT_EQ(Summary(invoice), row.After);
}

INSTANTIATE_TEST_SUITE_P(BothCommands, EntryHeader,
                         ::testing::Combine(::testing::ValuesIn(Commands),
                                            ::testing::ValuesIn(HeaderCases)),
                         [](const auto& info) {
                             // Each row runs once per command, so the row's name alone would not
                             // be unique; the command in front gives names such as
                             // Auto_UnknownAccount.
                             return std::string(std::get<0>(info.param).Name) + "_" +
                                    std::get<1>(info.param).Name;
                         });

// The page may be repainted while any prompt or box is open; it must never show the logo
// then, and the header only once the purchase order is accepted.
TEST_F(EntryShop, WhileTheHeaderIsAskedThePageShowsNeitherLogoNorHeader) {
    std::vector<std::string> seen;
    // The callback reads the invoice by reference, so each look records the flags as they stand
    // while that prompt is open.
    host.OnEachModal([&] {
        seen.push_back(std::string(invoice.LogoVisible ? "logo " : "") +
                       (invoice.HeaderPresent ? "header " : "") +
                       (invoice.ItemsPresent ? "items" : ""));
    });
    Script(host, Join({AcmeHeader(), {Ask("CODE  NUMBER", "G2", Cancel())}}));
    RunAutoInvoice(host, invoice);
    // One look before each action in each prompt: type and OK, or just Cancel.
    EXPECT_EQ(seen, (std::vector<std::string>{"", "", "", "", "", "header "}));
    // The looks end with the last prompt, so the logo's return has to be checked after the run.
    EXPECT_TRUE(invoice.LogoVisible);
}

}  // namespace
}  // namespace tw::test
