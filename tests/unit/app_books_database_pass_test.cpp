// --check on the invoice database, read in one pass for its records and the facts of its bytes
// alike: every fault at its line of the whole file, nothing after a Ctrl-Z, the byte facts at
// the same lines as the records' faults.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "books/ShopCheck.h"
#include "books/ShopFileLines.h"
#include "platform/fake/FakeHost.h"
#include "support/ShopCheckFixture.h"
#include "support/TempShop.h"

namespace tw {
namespace {

using test::Database;
using test::Invoice1001;
using test::Invoice1002;
using test::LineEnds;
using test::Replaced;
using test::ShopCheck;
using test::TempShop;

// The database check's faults and the facts of the database's bytes, in one text.
std::string DatabaseCheck() {
    // The text runs in a fixed order: copies, line ends, record faults, byte faults, counted byte
    // faults, line totals. Both tests match substrings of it, so a changed label, separator or
    // order here must be followed in their expected texts.
    fake::FakeHost host;
    const std::string next = "1003";
    KeptCopies copies{{"1001", false}, {"1004", false}, {"7", false}};
    const CheckedDatabase check = CheckInvoiceDatabase(host, {"A100", "B200"}, &next, 1, &copies);
    // References into check, which has to stay alive until the text is built.
    const std::vector<ShopFault>& faults = check.Faults;
    const ScannedFile& bytes = check.Bytes;
    std::string text;
    for (const auto& [number, posted] : copies) text += number + (posted ? " posted\n" : "\n");
    const LineEnd usual = bytes.Ends.Usual();
    text += "line ends " + std::to_string(static_cast<int>(usual)) + ", other at " +
            std::to_string(bytes.Ends.FirstOther(usual)) + "\n";
    for (const ShopFault& fault : faults) text += FaultLine("shop", fault) + "\n";
    // Fault kinds print as bare enumerator numbers, so reordering the enum behind What breaks
    // expected texts such as "byte fault 5 2 0".
    for (const ByteFault& fault : bytes.Faults)
        text += "byte fault " + std::to_string(fault.Line) + " " +
                std::to_string(static_cast<int>(fault.What)) + " " + std::to_string(fault.Code) +
                "\n";
    for (const CountedByteFaults& more : bytes.Counted)
        text += "counted " + std::to_string(more.Count) + " " + std::to_string(more.FirstLine) +
                " " + std::to_string(more.LastLine) + "\n";
    text += "lines " + std::to_string(bytes.LineCount) + ", Ctrl-Z at " +
            std::to_string(bytes.CtrlZLine) + (bytes.LastLineEnded ? ", ended" : ", open");
    return text;
}

TEST_F(ShopCheck, TheDatabaseInOnePassNamesEachFaultAtItsLine) {
    using ::testing::HasSubstr;
    using ::testing::Not;
    // Five blanks take the place of the five characters of "  END", so the line keeps its length
    // and the record its line count.
    const std::string noEnd = Replaced(Invoice1001, "  END\r\n", "     \r\n");
    // Z900 is not among the accounts DatabaseCheck passes, A100 and B200.
    const std::string stranger = Replaced(Invoice1002, "B200", "Z900");
    // Later records are located by adding up these counts, which holds only while each record ends
    // in a line feed.
    const int lines1001 =
        static_cast<int>(std::count(Invoice1001.begin(), Invoice1001.end(), '\n'));
    const int lines1002 =
        static_cast<int>(std::count(Invoice1002.begin(), Invoice1002.end(), '\n'));
    auto at = [](int line) { return "shop/win_f6.pas:" + std::to_string(line) + ": "; };
    struct Case {
        std::string Database;
        std::vector<std::string> Has;
        std::vector<std::string> HasNot;
    };
    const std::vector<Case> cases = {
        {Database, {"lines " + std::to_string(lines1001 + lines1002) + ", Ctrl-Z at 0, ended"}, {}},
        {"stray\r\n" + Database, {at(1) + "error: "}, {}},
        {Invoice1001 + Replaced(Invoice1002, "*1002", "*1001"),
         {at(lines1001 + 1) + "error: invoice number \"1001\" repeated (first at line 1)"},
         {}},
        // Nothing after a Ctrl-Z is read: the second record neither counts nor repeats.
        {Invoice1001 + "\x1a" + Invoice1001,
         {"Ctrl-Z at " + std::to_string(lines1001 + 1)},
         {"repeated"}},
        {Invoice1001 + Invoice1002 + "\x1a",
         {"lines " + std::to_string(lines1001 + lines1002) + ", Ctrl-Z at 0"},
         {}},
        {Replaced(Invoice1001, "PO-1\r\n", "PO\x01-1\n") +
             Replaced(Invoice1002, "B200\r\n", "B200\r"),
         {"byte fault 5 2 0", "byte fault 5 0 1",
          "byte fault " + std::to_string(lines1001 + 2) + " 1 0"},
         {}},
        {Invoice1001 + stranger + Replaced(Invoice1001, "*1001", "*1005") + "after\r\n" +
             Replaced(noEnd, "*1001", "*0999") + Replaced(stranger, "*1002", "*x") +
             Replaced(Invoice1002, "*1002", "*x"),
         {at(lines1001 + 2) + "warning: account \"Z900\" is not on file (2 posted invoices)",
          at(2 * lines1001 + lines1002 + 1) + "error: ",
          at(3 * lines1001 + 2 * lines1002 + 2) +
              "error: invoice number \"x\" repeated (first at line " +
              std::to_string(3 * lines1001 + lines1002 + 2) + ")"},
         {}},
    };
    for (const Case& c : cases) {
        TempShop::WriteFile("win_f6.pas", c.Database);
        const std::string check = DatabaseCheck();
        for (const std::string& has : c.Has) EXPECT_THAT(check, HasSubstr(has)) << c.Database;
        for (const std::string& hasNot : c.HasNot)
            EXPECT_THAT(check, Not(HasSubstr(hasNot))) << c.Database;
    }
}

// Past the first 100 faults of a kind the rest are counted, in the records and in the bytes
// alike.
TEST_F(ShopCheck, FaultsOfAKindPastTheFirstHundredAreCounted) {
    std::string repeats;
    for (int i = 0; i < 250; ++i) repeats += "*7\r\nA100\r\n\r\n\r\n\r\n";
    std::string controls;
    // The literal is split after \x01 because a hex escape would otherwise take in the digits of
    // 200. The control byte is on the second of six lines: the 101st is at 100 * 6 + 2 = 602, the
    // last at 149 * 6 + 2 = 896.
    for (int i = 0; i < 150; ++i)
        controls += Replaced(Invoice1002, "B200",
                             "B\x01"
                             "200");
    const std::vector<std::pair<std::string, std::string>> databases = {
        {repeats,
         "shop/win_f6.pas:501: warning: and 150 more like the one at line 1, the last at "
         "line 1246\nshop/win_f6.pas:506: error: and 149 more like the one at line 6, "
         "the last at line 1246\n"},
        {controls, "counted 50 602 896\n"},
    };
    for (const auto& [database, expected] : databases) {
        TempShop::WriteFile("win_f6.pas", database);
        EXPECT_THAT(DatabaseCheck(), ::testing::HasSubstr(expected));
    }
}

}  // namespace
}  // namespace tw
