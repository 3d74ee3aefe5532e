// --check: each fault of a shop named at its file and line, the count line, the exit code,
// and nothing in the shop changed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/ShopCheck.h"
#include "datafiles/CustomerFile.h"
#include "datafiles/NewShop.h"
#include "datafiles/ProductFile.h"
#include "datafiles/SettingsFiles.h"
#include "datafiles/ShopLock.h"
#include "model/CurrentInvoice.h"
#include "platform/fake/FakeHost.h"
#include "printing/InvoicePrinting.h"
#include "support/RightJustified.h"
#include "support/TempShop.h"

namespace tw {
namespace {

using test::TempShop;

constexpr auto Right = test::RightJustified;

std::string Item(const std::string& quantity, const std::string& code, const std::string& price,
                 const std::string& total, const std::string& subtotal, const std::string& tax,
                 const std::string& grand, const std::string& end = "") {
    return Right(quantity, 15) + Right(code, 15) + Right("Thing", 55) + Right(price, 15) +
           Right(total, 15) + Right(subtotal, 15) + Right(tax, 15) + Right(grand, 15) +
           Right(end, 5) + "\r\n";
}

// A sound shop: three customers, two products, two invoices posted under 1001 and 1002.
std::map<std::string, std::string> GoodShop() {
    return {
        {"win_f1.pas",
         "A100\r\nHarbor Hardware\r\n12\r\n17 Dock St\r\nPort Alden\r\n"
         "B200\r\nMaple Leaf\r\n\r\n220 Main St\r\nRiverton\r\n"
         "C300\r\nCorner Shop\r\n\r\n1 Square\r\nRiverton\r\n"},
        {"win_f2.pas", "1003\r\n"},
        {"win_f3.pas", "HAM\r\nHammer\r\n12.50\r\nYES\r\nROPE\r\nRope\r\n0.40\r\nNO\r\n"},
        {"win_f4.pas", ""},
        {"win_f5.pas", "0.0825\r\n"},
        // Lines 1-7: invoice 1001; lines 8-13: invoice 1002.
        {"win_f6.pas", "*1001\r\nA100\r\n03/05/94\r\n03/01/94\r\nPO-1\r\n" +
                           Item("2", "HAM", "12.50", "25.00", "25.40", "2.06", "$ 27.46") +
                           Item("1", "ROPE", "0.40", "0.40", "25.40", "0.00", "$ 27.46", "END") +
                           "*1002\r\nB200\r\n03/06/94\r\n03/06/94\r\n\r\n" +
                           Item("3", "ROPE", "0.40", "1.20", "1.20", "0.00", "$ 1.20", "END")},
        {"mylogo.bmp", std::string(NewShopContents(LogoFileName))},
    };
}

struct CheckRun {
    int Code = -1;
    std::string Out;
};

CheckRun RunCheck() {
    fake::FakeHost host;
    std::ostringstream out;
    CheckRun run;
    run.Code = RunShopCheck(host, "shop", out);
    run.Out = out.str();
    return run;
}

class ShopCheck : public ::testing::Test {
protected:
    TempShop shop;
    void WriteShop(const std::map<std::string, std::string>& files) {
        for (const auto& [name, bytes] : files) TempShop::WriteFile(name, bytes);
    }
};

TEST_F(ShopCheck, ASoundShopHasNoFaultsAndIsLeftByteForByte) {
    const auto files = GoodShop();
    WriteShop(files);
    const CheckRun run = RunCheck();
    EXPECT_EQ(run.Out, "no faults found\n");
    EXPECT_EQ(run.Code, 0);
    for (const auto& [name, bytes] : files) EXPECT_EQ(TempShop::ReadFile(name), bytes) << name;
    EXPECT_FALSE(TempShop::Exists("spare.pas"));
}

TEST_F(ShopCheck, ANewShopHasNoFaults) {
    ASSERT_EQ(MakeNewShop(), 0);
    EXPECT_EQ(RunCheck().Out, "no faults found\n");
}

// A shop the program wrote itself: customers added, replaced and removed, products replaced,
// invoices posted by the entry's arithmetic, one without items and one whose entry was ended
// by Cancel (no END). It may warn of those two, never err.
TEST_F(ShopCheck, AShopWrittenByTheProgramHasNoErrors) {
    ASSERT_EQ(MakeNewShop(), 0);
    fake::FakeHost host;
    AppendCustomer(host, {"A100", "Harbor", "12", "17 Dock", "Port"});
    AppendCustomer(host, {"B200", "Maple", "", "220 Main", "Riverton"});
    ReplaceCustomer(host, {"A100", "Harbor Hardware", "12", "17 Dock", "Port"});
    AppendProduct(host, {"HAM", "Hammer", "12.50", "YES"});
    ReplaceProduct(host, {"HAM", "Hammer, claw", "12.95", "YES"});
    RemoveProduct(host, "HAM");
    auto post = [&](const std::string& account, int lines, bool endMark) {
        CurrentInvoice invoice;
        ResetForNewInvoice(invoice);
        invoice.TaxRate = 0.0825;
        invoice.Customer.AccountNumber = account;
        invoice.InvoiceDateText = "03/05/94";
        invoice.HeaderPresent = invoice.ItemsPresent = true;
        StartNewItemList(invoice);
        for (int i = 0; i < lines; ++i) {
            invoice.QuantityText = std::to_string(i + 1);
            invoice.Quantity = i + 1;
            invoice.CodeText = "C" + std::to_string(i);
            invoice.DescriptionText = "Thing";
            invoice.Price = 1.15 + i;
            invoice.PriceText = FormatAmount(invoice.Price);
            invoice.ItemTaxable = i % 2 == 0;
            ApplyLineAmounts(invoice);
            AppendCurrentLine(invoice, endMark && i + 1 == lines ? "END" : "");
        }
        invoice.InvoiceNumberText = ReadInvoiceNumberText(host);
        ASSERT_TRUE(PostInvoice(host, invoice));
    };
    post("A100", 3, true);
    post("B200", 0, false);
    post("A100", 2, false);
    post("B200", 21, true);

    const CheckRun run = RunCheck();
    EXPECT_THAT(run.Out, ::testing::EndsWith("\n0 errors, 2 warnings\n")) << run.Out;
    EXPECT_THAT(run.Out, ::testing::Not(::testing::HasSubstr(": error: "))) << run.Out;
    EXPECT_EQ(run.Code, 0);
}

struct FaultCase {
    std::string Name;
    std::string File;  // replaced with Bytes (or removed, for an empty Bytes and Remove)
    std::string Bytes;
    bool Remove = false;
    std::string Expected;  // the one fault line, from "shop/"
};

void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.Name;
}

class ShopFaults : public ShopCheck, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(ShopFaults, EachIsNamedAtItsFileAndLine) {
    const FaultCase& c = GetParam();
    auto files = GoodShop();
    if (c.Remove)
        files.erase(c.File);
    else
        files[c.File] = c.Bytes;
    WriteShop(files);

    const CheckRun run = RunCheck();
    const bool error = c.Expected.find(": error: ") != std::string::npos;
    EXPECT_EQ(run.Out,
              c.Expected + "\n" + (error ? "1 error, 0 warnings\n" : "0 errors, 1 warning\n"));
    EXPECT_EQ(run.Code, error ? 1 : 0);
    for (const auto& [name, bytes] : files) EXPECT_EQ(TempShop::ReadFile(name), bytes) << name;
}

const std::string Customers = GoodShop()["win_f1.pas"];
const std::string Products = GoodShop()["win_f3.pas"];
const std::string Database = GoodShop()["win_f6.pas"];
const std::string Invoice1001 = Database.substr(0, Database.find("*1002"));
const std::string Invoice1002 = Database.substr(Database.find("*1002"));

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Check, ShopFaults,
    ::testing::Values(
        FaultCase{"MissingFile", "win_f4.pas", "", true,
                  "shop/win_f4.pas: error: the file is missing"},
        FaultCase{"CustomerCutShort", "win_f1.pas", Customers + "D400\r\nCorner Shop\r\n", false,
                  "shop/win_f1.pas:16: error: a record cut short at the end of the file: 2 of "
                  "its 5 lines"},
        FaultCase{"ProductCutShort", "win_f3.pas", Products + "NAIL\r\n", false,
                  "shop/win_f3.pas:9: error: a record cut short at the end of the file: 1 of its "
                  "4 lines"},
        FaultCase{"BlankLinesAfterTheLastRecord", "win_f3.pas", Products + "\r\n", false,
                  "shop/win_f3.pas:9: error: blank lines after the last record, which the program "
                  "reads as a record of empty fields"},
        FaultCase{"EmptyAccountNumber", "win_f1.pas", Replaced(Customers, "C300", ""), false,
                  "shop/win_f1.pas:11: error: an empty account number"},
        FaultCase{"RepeatedAccountNumber", "win_f1.pas", Replaced(Customers, "C300", "A100"), false,
                  "shop/win_f1.pas:11: error: account number \"A100\" repeated (first at line 1): "
                  "this record can never be found"},
        FaultCase{"RepeatedProductCode", "win_f3.pas", Replaced(Products, "ROPE", "HAM"), false,
                  "shop/win_f3.pas:5: error: product code \"HAM\" repeated (first at line 1): "
                  "this record can never be found"},
        FaultCase{"TaxRateNotANumber", "win_f5.pas", "8.25%\r\n", false,
                  "shop/win_f5.pas:1: error: the tax rate \"8.25%\" is not a number the program "
                  "would take (it would tax at 0)"},
        FaultCase{"NextNumberNotANumber", "win_f2.pas", "10O3\r\n", false,
                  "shop/win_f2.pas:1: error: the next invoice number \"10O3\" is not a number the "
                  "program would take (it would post number 1)"},
        FaultCase{"NextNumberNotAboveThePosted", "win_f2.pas", "1002\r\n", false,
                  "shop/win_f2.pas:1: error: the next invoice number 1002 is not above every "
                  "posted number (1002 at win_f6.pas:8): the next posting would repeat a number"},
        FaultCase{"LinesBeforeTheFirstMarker", "win_f6.pas", "stray\r\n" + Database, false,
                  "shop/win_f6.pas:1: error: 1 line before the first * marker belongs to no "
                  "invoice"},
        FaultCase{"ItemLineNotNineColumns", "win_f6.pas",
                  Replaced(Database, Right("Thing", 55) + Right("12.50", 15),
                           Right("Thing", 55) + Right("12.50", 16)),
                  false,
                  "shop/win_f6.pas:6: error: an item line that does not read as nine columns "
                  "(posting writes 165 characters)"},
        FaultCase{"LineLongerThanAnyTheProgramWrites", "win_f6.pas",
                  Replaced(Database, "PO-1", std::string(600, 'P')), false,
                  "shop/win_f6.pas:5: error: a line of 600 characters, longer than any the "
                  "program writes (165): only its first 512 are read"},
        FaultCase{"RepeatedInvoiceNumber", "win_f6.pas",
                  Invoice1001 + Replaced(Invoice1002, "*1002", "*1001"), false,
                  "shop/win_f6.pas:8: error: invoice number \"1001\" repeated (first at line 1)"},
        FaultCase{"ControlCharacterInAField", "win_f1.pas",
                  Replaced(Customers, "Maple Leaf", "Maple\tLeaf"), false,
                  "shop/win_f1.pas:7: error: a control character (code 9) inside a field"},
        FaultCase{"LoneCrInAField", "win_f5.pas", "0.0825\r", false,
                  "shop/win_f5.pas:1: error: a lone CR inside a field: the program takes it for a "
                  "line end"},
        FaultCase{"CtrlZBeforeTheEnd", "win_f3.pas", Replaced(Products, "ROPE", "\x1aROPE"), false,
                  "shop/win_f3.pas:5: error: a Ctrl-Z before the end of the file: the program "
                  "reads nothing after it"},
        // The database's bytes are looked at as its reader reads them.
        FaultCase{"ControlCharacterInTheDatabase", "win_f6.pas",
                  Replaced(Database, "PO-1", "PO\x01-1"), false,
                  "shop/win_f6.pas:5: error: a control character (code 1) inside a field"},
        FaultCase{"LoneLfInTheDatabase", "win_f6.pas", Replaced(Database, "PO-1\r\n", "PO-1\n"),
                  false,
                  "shop/win_f6.pas:5: error: a lone LF inside a field: the program takes it for a "
                  "line end"},
        FaultCase{"CtrlZBeforeTheEndOfTheDatabase", "win_f6.pas",
                  Invoice1001 + "\x1a" + Invoice1002, false,
                  "shop/win_f6.pas:8: error: a Ctrl-Z before the end of the file: the program "
                  "reads nothing after it"},
        FaultCase{"DatabaseLastLineWithoutLineEnd", "win_f6.pas",
                  Database.substr(0, Database.size() - 2), false,
                  "shop/win_f6.pas:13: warning: the last line has no line end"},
        FaultCase{"RecordWithoutEnd", "win_f6.pas",
                  Replaced(Invoice1001, "  END\r\n", "     \r\n") + Invoice1002, false,
                  "shop/win_f6.pas:1: warning: invoice 1001 has no END on a last item line (an "
                  "entry ended by Cancel and then posted leaves one)"},
        FaultCase{"PriceReadsAsZero", "win_f3.pas", Replaced(Products, "0.40", "forty"), false,
                  "shop/win_f3.pas:7: warning: the price \"forty\" reads as 0"},
        FaultCase{"TaxableNeitherYesNorNo", "win_f3.pas", Replaced(Products, "YES", "yes"), false,
                  "shop/win_f3.pas:4: warning: taxable is \"yes\", neither \"YES\" nor \"NO\": "
                  "the entry takes the product as untaxed"},
        FaultCase{"LineTotalNotQuantityTimesPrice", "win_f6.pas",
                  Invoice1001 + Replaced(Invoice1002, Right("0.40", 15), Right("0.41", 15)), false,
                  "shop/win_f6.pas:13: warning: the line total 1.20 differs from 3 x 0.41 = 1.23"},
        FaultCase{"GrandTotalNotTheLinesSum", "win_f6.pas",
                  Invoice1001 + Replaced(Invoice1002, "$ 1.20", "$ 1.30"), false,
                  "shop/win_f6.pas:13: warning: the grand total $ 1.30 differs from the line "
                  "totals plus their taxes, 1.20"},
        FaultCase{"GapInTheNumbers", "win_f6.pas",
                  Replaced(Invoice1001, "*1001", "*999") + Invoice1002, false,
                  "shop/win_f6.pas:8: warning: a gap in the posted numbers: 1000 to 1001 missing "
                  "before 1002"},
        FaultCase{"AccountNotOnFile", "win_f6.pas",
                  Invoice1001 + Replaced(Invoice1002, "B200", "Z900"), false,
                  "shop/win_f6.pas:9: warning: account \"Z900\" is not on file (1 posted "
                  "invoice)"},
        FaultCase{"LastLineWithoutLineEnd", "win_f5.pas", "0.0825", false,
                  "shop/win_f5.pas:1: warning: the last line has no line end"},
        FaultCase{"LogoNotShown", "mylogo.bmp", "BM not a picture", false,
                  "shop/mylogo.bmp: warning: the logo is not a picture the program shows (a "
                  "bitmap of at most 8 bits a pixel, uncompressed, stored bottom-up)"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return info.param.Name; });

TEST_F(ShopCheck, NotARegularFileIsAnError) {
    WriteShop(GoodShop());
    std::filesystem::remove("win_f4.pas");
    std::filesystem::create_directory("win_f4.pas");
    const CheckRun run = RunCheck();
    EXPECT_EQ(run.Out, "shop/win_f4.pas: error: not a regular file\n1 error, 0 warnings\n");
    EXPECT_EQ(run.Code, 1);
}

TEST_F(ShopCheck, ARunningCopyIsAWarningAndTheFilesAreStillRead) {
    WriteShop(GoodShop());
    TempShop::WriteFile("win_f5.pas", "x\r\n");
    ShopLock running;
    ASSERT_TRUE(running.Acquire());
    const CheckRun run = RunCheck();
    EXPECT_EQ(run.Out,
              "shop: warning: a copy of TALLYWICK is running on this shop; the files were read "
              "as they are\n"
              "shop/win_f5.pas:1: error: the tax rate \"x\" is not a number the program would "
              "take (it would tax at 0)\n"
              "1 error, 1 warning\n");
    EXPECT_EQ(run.Code, 1);
}

TEST_F(ShopCheck, TheSharedLockLetsAnotherReaderInButNotTheProgram) {
    WriteShop(GoodShop());
    ShopLock check;
    ASSERT_TRUE(check.Acquire(ShopLock::Mode::Shared));
    {
        ShopLock secondCheck;
        EXPECT_TRUE(secondCheck.Acquire(ShopLock::Mode::Shared));
    }
    // Another open file description, as another process has.
    ShopLock program;
    EXPECT_FALSE(program.Acquire());
}
}  // namespace
}  // namespace tw

namespace tw {
namespace {

// The database check's faults and the facts of the database's bytes, in one text.
std::string DatabaseCheck(std::size_t pieceSize) {
    fake::FakeHost host;
    std::vector<ShopFault> faults;
    ScannedFile bytes;
    int error = -1;
    const std::string next = "1003";
    CheckInvoiceDatabase(host, {"A100", "B200"}, &next, 1, faults, bytes, error, pieceSize);
    std::string text = "error " + std::to_string(error) + "\n";
    for (const ShopFault& fault : faults) text += FaultLine("shop", fault) + "\n";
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

TEST_F(ShopCheck, TheDatabaseReadInPiecesGivesTheSameFaults) {
    const std::string noEnd = Replaced(Invoice1001, "  END\r\n", "     \r\n");
    const std::string stranger = Replaced(Invoice1002, "B200", "Z900");
    const std::vector<std::string> databases = {
        Database,
        "stray\r\n" + Database,
        Invoice1001 + Replaced(Invoice1002, "*1002", "*1001"),
        Invoice1001 + "\x1a" + Invoice1002,
        Invoice1001 + Invoice1002 + "\x1a" + Invoice1002,
        Invoice1001 + Invoice1002 + "\x1a" + Invoice1002 + Invoice1001 + Invoice1002,
        Database.substr(0, Database.size() - 2),
        noEnd + Invoice1002,
        Replaced(Invoice1001, "PO-1\r\n", "PO\x01-1\n") +
            Replaced(Invoice1002, "B200\r\n", "B200\r"),
        // Repeats, gaps, strangers and stray lines spread over many pieces.
        Invoice1001 + stranger + Replaced(Invoice1001, "*1001", "*1005") + "after\r\n" +
            Replaced(noEnd, "*1001", "*0999") + stranger + Replaced(Invoice1001, "*1001", "*1003") +
            Replaced(stranger, "*1002", "*1004") + Replaced(stranger, "*1002", "*x") +
            Replaced(Invoice1002, "*1002", "*x") + Invoice1002,
    };
    for (const std::string& database : databases) {
        TempShop::WriteFile("win_f6.pas", database);
        // Pieces that begin at every place that can begin one, or that pass over a Ctrl-Z.
        for (std::size_t pieceSize = 1; pieceSize < database.size(); pieceSize += 29)
            EXPECT_EQ(DatabaseCheck(pieceSize), DatabaseCheck(DatabasePieceSize))
                << pieceSize << " " << database;
    }
    EXPECT_GT(CutInvoiceDatabase(1).size(), 8u);
}

// Of a million faults of one kind a reader reads the first: of each kind the first 100 are
// listed and one line counts the rest, which the count line still includes; the same for
// any size of piece.
TEST_F(ShopCheck, RepeatedFaultsOfAKindAreListedUpToAHundredAndCounted) {
    auto files = GoodShop();
    std::string database;
    for (int i = 0; i < 250; ++i) database += "*7\r\nA100\r\n\r\n\r\n\r\n";
    files["win_f6.pas"] = database;
    WriteShop(files);
    const CheckRun run = RunCheck();
    EXPECT_EQ(run.Code, 1);
    std::vector<std::string> lines;
    std::istringstream out(run.Out);
    for (std::string line; std::getline(out, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 100u + 100u + 2u + 1u);
    EXPECT_EQ(lines.back(), "249 errors, 250 warnings");
    EXPECT_EQ(lines[0],
              "shop/win_f6.pas:1: warning: invoice 7 has no END on a last item line (an "
              "entry ended by Cancel and then posted leaves one)");
    EXPECT_EQ(lines[1],
              "shop/win_f6.pas:6: error: invoice number \"7\" repeated (first at line 1)");
    EXPECT_THAT(lines,
                ::testing::Contains("shop/win_f6.pas:501: warning: and 150 more like the one "
                                    "at line 1, the last at line 1246"));
    EXPECT_THAT(lines, ::testing::Contains("shop/win_f6.pas:506: error: and 149 more like the one "
                                           "at line 6, the last at line 1246"));
    for (std::size_t pieceSize : {1, 17, 170, 1000})
        EXPECT_EQ(DatabaseCheck(pieceSize), DatabaseCheck(DatabasePieceSize)) << pieceSize;

    // Faults in the bytes alike: in a product file read whole, and in the database in pieces.
    std::string products;
    for (int i = 0; i < 150; ++i)
        products += "P" + std::to_string(i) + "\r\nName\x01\r\n1.00\r\nYES\r\n";
    files = GoodShop();
    files["win_f3.pas"] = products;
    WriteShop(files);
    const CheckRun bytes = RunCheck();
    EXPECT_THAT(bytes.Out, ::testing::HasSubstr("shop/win_f3.pas:398: error: a control character "
                                                "(code 1) inside a field\nshop/win_f3.pas:402: "
                                                "error: and 50 more like the one at line 2, the "
                                                "last at line 598\n150 errors, 0 warnings\n"));
    std::string controls;
    for (int i = 0; i < 150; ++i)
        controls += Replaced(Invoice1002, "B200",
                             "B\x01"
                             "200");
    TempShop::WriteFile("win_f6.pas", controls);
    const std::string whole = DatabaseCheck(DatabasePieceSize);
    EXPECT_THAT(whole, ::testing::HasSubstr("counted 50 602 896\n"));
    for (std::size_t pieceSize : {1, 170, 1000})
        EXPECT_EQ(DatabaseCheck(pieceSize), whole) << pieceSize;
}
}  // namespace
}  // namespace tw
