// The product file: lookups with their found and taxable answers, listings, appends,
// removals and replacements.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datafiles/ProductFile.h"
#include "support/ShopTest.h"

namespace tw {
namespace {

using ProductFileTest = test::ShopTest;

// Each record is four lines: code, description, price, taxable answer. The line ends are written
// out because the tests below compare whole files byte for byte.
const std::string Bolt = "BOLT\r\nHex bolt 10 mm\r\n0.25\r\nYES\r\n";
const std::string Nut = "NUT\r\nHex nut\r\n0.10\r\nNO\r\n";
const std::string Gear = "GEAR\r\nSpur gear\r\n12.50\r\nYES\r\n";
// Built from the three strings above, so it must stay below them: globals in one source file are
// initialized in the order they are defined.
const std::string Three = Bolt + Nut + Gear;

// The same records as the file texts, without their line ends; change a value in both places or
// the lookups stop matching.
const ProductRecord RecordBolt{"BOLT", "Hex bolt 10 mm", "0.25", "YES"};
const ProductRecord RecordNut{"NUT", "Hex nut", "0.10", "NO"};
const ProductRecord RecordGear{"GEAR", "Spur gear", "12.50", "YES"};

// Record is compared on a miss too, where the lookup hands back the last record it read: "NONE" in
// Three gives GEAR, and Taxable is true from GEAR's YES.
struct LookupCase {
    std::string Name;
    std::string File;
    std::string Code;
    bool Found;
    bool Taxable;
    ProductRecord Record;
};

// Only the exact text YES counts as taxable. An empty file acts as one record of four empty lines,
// so the empty code is found there and "BOLT" is not.
TEST_F(ProductFileTest, FindProductAnswersFoundAndTaxable) {
    const std::vector<LookupCase> cases = {
        {"taxed product", Three, "BOLT", true, true, RecordBolt},
        {"untaxed product", Three, "NUT", true, false, RecordNut},
        {"a miss reports the last record's taxable line", Three, "NONE", false, true, RecordGear},
        {"lower-case yes is untaxed",
         "W\r\nWasher\r\n0.01\r\nyes\r\n",
         "W",
         true,
         false,
         {"W", "Washer", "0.01", "yes"}},
        {"YES with a blank is untaxed",
         "W\r\nWasher\r\n0.01\r\nYES \r\n",
         "W",
         true,
         false,
         {"W", "Washer", "0.01", "YES "}},
        {"empty taxable line is untaxed",
         "W\r\nWasher\r\n0.01\r\n\r\n",
         "W",
         true,
         false,
         {"W", "Washer", "0.01", ""}},
        {"empty code in an empty file is found", "", "", true, false, {}},
        {"a code in an empty file is not", "", "BOLT", false, false, {}},
        {"codes differing in case are different", Three, "bolt", false, true, RecordGear},
        {"the first of duplicates counts", Nut + "NUT\r\nOther\r\n9\r\nYES\r\n", "NUT", true, false,
         RecordNut},
        {"LF-only lines", "NUT\nHex nut\n0.10\nNO\n", "NUT", true, false, RecordNut},
    };
    for (const LookupCase& c : cases) {
        Write("win_f3.pas", c.File);
        const ProductLookup lookup = FindProduct(host, c.Code);
        EXPECT_EQ(lookup.Found, c.Found) << c.Name;
        EXPECT_EQ(lookup.Taxable, c.Taxable) << c.Name;
        EXPECT_EQ(lookup.Record, c.Record) << c.Name;
    }
}

// A lone blank line after the last record counts as one more record with an empty code, while a
// file ending right after a record adds none.
TEST_F(ProductFileTest, ListProductCodesInFileOrderWhole) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"", {""}},
        {Three, {"BOLT", "NUT", "GEAR"}},
        {Three + "\r\n", {"BOLT", "NUT", "GEAR", ""}},
        {Nut + Nut, {"NUT", "NUT"}},
        {"ABCDEFGHIJKL\r\nLong code\r\n1\r\nNO\r\n" + Nut, {"ABCDEFGHIJKL", "NUT"}},
    };
    for (const auto& [file, codes] : cases) {
        Write("win_f3.pas", file);
        EXPECT_EQ(ListProductCodes(host), codes) << file;
    }
}

TEST_F(ProductFileTest, AppendAndRemoveAreByteExact) {
    Write("win_f3.pas", Bolt + Nut);
    AppendProduct(host, RecordGear);
    EXPECT_EQ(Read("win_f3.pas"), Three);
    // Empty fields still take a line each, so the record keeps its four lines and the empty code
    // can remove it again.
    AppendProduct(host, {"", "", "", "NO"});
    EXPECT_EQ(Read("win_f3.pas"), Three + "\r\n\r\n\r\nNO\r\n");
    RemoveProduct(host, "");
    EXPECT_EQ(Read("win_f3.pas"), Three);
    RemoveProduct(host, "NUT");
    EXPECT_EQ(Read("win_f3.pas"), Bolt + Gear);
    // Codes match by exact case, so this removal finds nothing and must leave the bytes as they
    // were.
    RemoveProduct(host, "bolt");
    EXPECT_EQ(Read("win_f3.pas"), Bolt + Gear);
    EXPECT_FALSE(Exists("spare.pas"));
}

TEST_F(ProductFileTest, ReplacingAProductMovesItBehindTheOthers) {
    // BOLT stands first and last here; the removal must take both, though a lookup answers with
    // the first alone.
    Write("win_f3.pas", Three + Bolt);
    RemoveProduct(host, "BOLT");
    AppendProduct(host, {"BOLT", "Hex bolt 12 mm", "0.30", "NO"});
    EXPECT_EQ(Read("win_f3.pas"), Nut + Gear + "BOLT\r\nHex bolt 12 mm\r\n0.30\r\nNO\r\n");
}

TEST_F(ProductFileTest, RemovalKeepsLongLinesAndLfOnlyRecordsWhole) {
    const std::string longDescription(300, 'd');
    const std::string wide = "WIDE\r\n" + longDescription + "\r\n1.00\r\nYES\r\n";
    // Kept records are written back with CR LF: GEAR goes in with bare LFs and comes out equal to
    // Gear, and the 300-character description comes back uncut.
    Write("win_f3.pas", "NUT\nHex nut\n0.10\nNO\n" + wide + "GEAR\nSpur gear\n12.50\nYES\n");
    RemoveProduct(host, "NUT");
    EXPECT_EQ(Read("win_f3.pas"), wide + Gear);
}

}  // namespace
}  // namespace tw
