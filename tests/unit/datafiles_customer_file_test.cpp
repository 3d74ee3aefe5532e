// The customer file: lookups, the step-by-step reading of the report, listings, appends and
// removals over small files of the kinds a shop ends up with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datafiles/CustomerFile.h"
#include "datafiles/DataFileReader.h"
#include "support/ShopTest.h"

namespace tw {
namespace {

using CustomerFileTest = test::ShopTest;

// Checks how customer records, five lines each in win_f1.pas, are found, stepped through, listed,
// appended, removed and replaced. A test writes the whole file, calls the function and compares
// the returned records or the exact bytes left behind. Reading accepts CR LF, LF or lone CR line
// ends, cuts a field at 255 characters and stops at a Ctrl-Z. Removal works to stricter rules: it
// compares whole keys, keeps long lines whole and writes each kept record as five CR LF lines. The
// constants below are the building blocks of most cases.
const std::string A1 = "A1\r\nAcme Tools\r\n12\r\n1 Main St\r\nSpringfield IL 62701\r\n";
const std::string B2 = "B2\r\nBolt & Co\r\n\r\n9 Side Rd\r\nShelbyville IL 62565\r\n";
const std::string C3 = "C3\r\nCogs Ltd\r\n77\r\n3 Gear Ln\r\nOgdenville IL 62999\r\n";
const std::string Three = A1 + B2 + C3;

// These are the parsed forms of the texts above and must be changed together with them. The blank
// third line of B2 appears here as an empty field.
const CustomerRecord RecordA1{"A1", "Acme Tools", "12", "1 Main St", "Springfield IL 62701"};
const CustomerRecord RecordB2{"B2", "Bolt & Co", "", "9 Side Rd", "Shelbyville IL 62565"};
const CustomerRecord RecordC3{"C3", "Cogs Ltd", "77", "3 Gear Ln", "Ogdenville IL 62999"};
const CustomerRecord Empty{};

// Drops every CR, which turns CR LF into LF. It suits the texts above because they hold no lone
// CR.
std::string LfOnly(std::string text) {
    std::string out;
    for (char c : text) {
        if (c != '\r')
            out.push_back(c);
    }
    return out;
}

// Record is compared even when Found is false, since a failed lookup hands back the last record it
// read and not a cleared one.
struct LookupCase {
    std::string Name;
    std::string File;
    std::string Key;
    bool Found;
    CustomerRecord Record;
};

TEST_F(CustomerFileTest, FindCustomerAnswersAndFillsTheRecord) {
    const std::string longName(300, 'n');
    // A search for "Z9" in the three records runs to the end and leaves C3. One more blank line
    // makes a fourth, empty record, so the same search leaves an empty one and the empty key is
    // found. An empty file likewise reads as one empty record.
    const std::vector<LookupCase> cases = {
        {"empty file, a key", "", "A100", false, Empty},
        {"empty file, the empty key matches its empty record", "", "", true, Empty},
        {"first record", Three, "A1", true, RecordA1},
        {"middle record", Three, "B2", true, RecordB2},
        {"last record counts", Three, "C3", true, RecordC3},
        {"no match leaves the last record", Three, "Z9", false, RecordC3},
        {"case counts", Three, "b2", false, RecordC3},
        {"a trailing blank is not trimmed", Three, "B2 ", false, RecordC3},
        {"a leading blank is not trimmed", Three, " B2", false, RecordC3},
        {"trailing blank line gives a last empty record", Three + "\r\n", "Z9", false, Empty},
        {"the empty key finds the empty trailing record", Three + "\r\n", "", true, Empty},
        {"a record cut short",
         "A1\r\nAcme Tools\r\n",
         "A1",
         true,
         {"A1", "Acme Tools", "", "", ""}},
        {"the first of duplicates counts", A1 + "A1\r\nSecond\r\n\r\n\r\n\r\n", "A1", true,
         RecordA1},
        {"LF-only lines read as lines", LfOnly(Three), "B2", true, RecordB2},
        {"lone CR lines read as lines", "A1\rX\rY\rZ\rW\r", "A1", true, {"A1", "X", "Y", "Z", "W"}},
        {"a long field is read to 255 and the next starts on the next line",
         "L1\r\n" + longName + "\r\nbox\r\naddr\r\ncity\r\n",
         "L1",
         true,
         {"L1", std::string(255, 'n'), "box", "addr", "city"}},
        {"nothing after a Ctrl-Z is found", A1 + "\x1a" + B2, "B2", false, RecordA1},
    };
    for (const LookupCase& c : cases) {
        Write("win_f1.pas", c.File);
        const CustomerLookup lookup = FindCustomer(host, c.Key);
        EXPECT_EQ(lookup.Found, c.Found) << c.Name;
        EXPECT_EQ(lookup.Record, c.Record) << c.Name;
        EXPECT_EQ(Read("win_f1.pas"), c.File) << c.Name << ": a lookup changes nothing";
    }
}

TEST_F(CustomerFileTest, ReadNextCustomerStopsAtTheLastRecordOrAnEmptyAccount) {
    struct Case {
        std::string Name;
        std::string File;
        // One answer for each call, the last of them false. The record that comes with false has
        // still been read: three records give true, true, false, and C3 arrives with the false. A
        // caller must use the record before acting on the answer.
        std::vector<bool> Answers;
        CustomerRecord Last;
    };
    // An empty account number ends the reading even with records behind it, so in the last case C3
    // is never reached.
    const std::vector<Case> cases = {
        {"three records", Three, {true, true, false}, RecordC3},
        {"empty file", "", {false}, Empty},
        {"trailing blank line", Three + "\r\n", {true, true, true, false}, Empty},
        {"empty account number in the middle",
         A1 + "\r\nNo number\r\n\r\n\r\n\r\n" + C3,
         {true, false},
         {"", "No number", "", "", ""}},
    };
    for (const Case& c : cases) {
        Write("win_f1.pas", c.File);
        DataFileReader file(host);
        file.OpenForReading("win_f1.pas");
        std::vector<bool> answers;
        // The same record is passed to every call, so each call has to overwrite all five fields.
        // Otherwise the trailing blank line would leave parts of C3 in what should be an empty
        // record.
        CustomerRecord record;
        bool more = true;
        while (more) answers.push_back(more = ReadNextCustomer(file, record));
        file.Close();
        EXPECT_EQ(answers, c.Answers) << c.Name;
        EXPECT_EQ(record, c.Last) << c.Name;
    }
}

TEST_F(CustomerFileTest, ListAccountNumbersGivesEveryRecordsNumberWhole) {
    struct Case {
        std::string Name;
        std::string File;
        std::vector<std::string> Numbers;
    };
    // The list has an entry for each record, not for each line: two trailing blank lines fall into
    // one record cut short and add one empty entry, and an empty file gives a single empty entry.
    const std::vector<Case> cases = {
        {"empty file", "", {""}},
        {"three records", Three, {"A1", "B2", "C3"}},
        {"trailing blank lines add one empty entry", Three + "\r\n\r\n", {"A1", "B2", "C3", ""}},
        {"duplicates", A1 + A1, {"A1", "A1"}},
        {"fourteen characters stay whole",
         "ABCDEFGHIJKLMN\r\nLong\r\n\r\n\r\n\r\n",
         {"ABCDEFGHIJKLMN"}},
        {"LF-only file", LfOnly(Three), {"A1", "B2", "C3"}},
    };
    for (const Case& c : cases) {
        Write("win_f1.pas", c.File);
        EXPECT_EQ(ListAccountNumbers(host), c.Numbers) << c.Name;
    }
}

TEST_F(CustomerFileTest, AppendCustomerWritesFiveCrLfLinesAtTheEnd) {
    const CustomerRecord added{"D4", "Dyna, Inc.", "", "4 Way", "Capital City"};
    const std::string addedLines = "D4\r\nDyna, Inc.\r\n\r\n4 Way\r\nCapital City\r\n";
    // A Ctrl-Z at the end must go before the new lines are written, or they would lie behind the
    // end mark and never be found. Existing lines keep their own ends, so the LF-only file ends up
    // mixed.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", addedLines},
        {Three, Three + addedLines},
        {Three + "\x1a", Three + addedLines},
        {LfOnly(A1), LfOnly(A1) + addedLines},
    };
    for (const auto& [before, after] : cases) {
        Write("win_f1.pas", before);
        AppendCustomer(host, added);
        EXPECT_EQ(Read("win_f1.pas"), after);
        const CustomerLookup found = FindCustomer(host, "D4");
        EXPECT_TRUE(found.Found);
        EXPECT_EQ(found.Record, added);
    }
}

struct RemovalCase {
    std::string Name;
    std::string Before;
    std::string Key;
    std::string After;
};

TEST_F(CustomerFileTest, RemoveCustomerRewritesTheFileWithoutTheKeysRecords) {
    // Longer than the 255 characters a lookup returns, so a removal that went through such cut
    // fields would shorten the lines it keeps.
    const std::string wide(300, 'w');
    const std::string wideRecord = "W1\r\n" + wide + "\r\nbox\r\n" + wide + "\r\ncity\r\n";
    // Fills the first 255 characters of two keys, which then differ only in the 256th, X against
    // Y.
    const std::string prefix(255, 'p');
    // The file is rewritten in full form even when no key matches. "C3" and "Cogs" alone gain
    // three blank lines, and a single trailing blank line becomes five.
    const std::vector<RemovalCase> cases = {
        {"the middle record", Three, "B2", A1 + C3},
        {"the last record", Three, "C3", A1 + B2},
        {"both duplicates", A1 + B2 + A1, "A1", B2},
        {"no match keeps every record", Three, "Z9", Three},
        {"case counts", Three, "b2", Three},
        {"kept records keep their 300-character lines", wideRecord + B2 + wideRecord, "B2",
         wideRecord + wideRecord},
        {"an LF-only file loses nothing and is written with CR LF", LfOnly(Three), "A1", B2 + C3},
        {"keys equal in their first 255 characters are told apart",
         prefix + "X\r\n1\r\n\r\n\r\n\r\n" + prefix + "Y\r\n2\r\n\r\n\r\n\r\n", prefix + "X",
         prefix + "Y\r\n2\r\n\r\n\r\n\r\n"},
        {"a fourteen-character number, not its first ten",
         "ABCDEFGHIJ\r\nTen\r\n\r\n\r\n\r\nABCDEFGHIJKLMN\r\nFourteen\r\n\r\n\r\n\r\n",
         "ABCDEFGHIJKLMN", "ABCDEFGHIJ\r\nTen\r\n\r\n\r\n\r\n"},
        {"a record cut short is written complete", A1 + "C3\r\nCogs\r\n", "A1",
         "C3\r\nCogs\r\n\r\n\r\n\r\n"},
        {"a trailing blank line becomes a record of empty lines", A1 + "\r\n", "Z9",
         A1 + "\r\n\r\n\r\n\r\n\r\n"},
        {"the empty key removes the empty trailing record", A1 + "\r\n", "", A1},
        {"what follows a Ctrl-Z is gone", A1 + B2 + "\x1a" + C3, "B2", A1},
    };
    for (const RemovalCase& c : cases) {
        Write("win_f1.pas", c.Before);
        RemoveCustomer(host, c.Key);
        EXPECT_EQ(Read("win_f1.pas"), c.After) << c.Name;
        EXPECT_FALSE(Exists("spare.pas")) << c.Name;
    }
}

TEST_F(CustomerFileTest, ARewriteOfAFileLargerThanItsBufferKeepsEveryOtherByte) {
    // Records of differing lengths, some with lone LFs, so that record and line ends fall on
    // every place of the rewrite's read buffer; one of them is replaced.
    std::string before, after;
    // Company lengths run from 0 to 96 and every thirteenth record uses LF, though its third line
    // still ends in CR LF. Record 26, for example, has 26 letters and mixed line ends.
    for (int n = 0; n < 4000; ++n) {
        const std::string number = "N" + std::to_string(n);
        const std::string company(static_cast<std::size_t>(n % 97), 'c');
        const bool lf = n % 13 == 0;
        const std::string end = lf ? "\n" : "\r\n";
        before += number + end + company + end + "\r\n" + "street" + end + "city" + end;
        // The expected text has CR LF throughout and leaves out the replaced record, which is
        // added at the very end in the final comparison.
        if (number != "N2345")
            after += number + "\r\n" + company + "\r\n\r\nstreet\r\ncity\r\n";
    }
    // Guards the test itself: with a smaller input the rewrite might not pass the end of its
    // buffer often enough to prove anything.
    ASSERT_GT(before.size(), 3u * 64 * 1024);
    const CustomerRecord replaced{"N2345", "New", "1", "2", "3"};
    Write("win_f1.pas", before);
    ReplaceCustomer(host, replaced);
    EXPECT_EQ(Read("win_f1.pas"), after + "N2345\r\nNew\r\n1\r\n2\r\n3\r\n");
}

TEST_F(CustomerFileTest, ReplacingACustomerMovesItBehindTheOthers) {
    Write("win_f1.pas", Three);
    const CustomerRecord replaced{"A1", "Acme Tools & Dies", "12", "1 Main St", "Springfield"};
    // The three steps of a replacement done one by one: look up, remove, append. The order
    // matters, because removal takes out every record with the key and would also delete a new one
    // appended before it.
    ASSERT_TRUE(FindCustomer(host, "A1").Found);
    RemoveCustomer(host, "A1");
    AppendCustomer(host, replaced);
    EXPECT_EQ(Read("win_f1.pas"),
              B2 + C3 + "A1\r\nAcme Tools & Dies\r\n12\r\n1 Main St\r\nSpringfield\r\n");
    EXPECT_EQ(ListAccountNumbers(host), (std::vector<std::string>{"B2", "C3", "A1"}));
}

TEST_F(CustomerFileTest, AListedAccountNumberIsOneThatRemovalFinds) {
    Write("win_f1.pas", A1 + "ABCDEFGHIJKLMN\r\nLong\r\n\r\n\r\n\r\n" + B2);
    std::vector<std::string> numbers = ListAccountNumbers(host);
    ASSERT_EQ(numbers.size(), 3u);
    // The second entry is the fourteen-character number. Had the listing shortened it, removal
    // would match no record and the file would keep all three.
    RemoveCustomer(host, numbers[1]);
    EXPECT_EQ(Read("win_f1.pas"), A1 + B2);
}

}  // namespace
}  // namespace tw
