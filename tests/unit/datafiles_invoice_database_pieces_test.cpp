// Where the invoice database is cut into pieces: only at a line that begins with "*" after four
// lines that do not, whichever line ends the file uses, never after a Ctrl-Z, and a piece
// read with its own reader gives the very records the whole file gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datafiles/DataFileReader.h"
#include "datafiles/InvoiceDatabasePieces.h"
#include "datafiles/PostedInvoiceReader.h"
#include "support/ShopTest.h"

namespace tw {
namespace {

using DatabasePieces = test::ShopTest;

struct CutCase {
    std::string Name;
    std::vector<std::string> Pieces;  // the file is these, one after another
};

// A record of a marker line, four header lines and one item line, each ended by `end`.
std::string Record(const std::string& number, const std::string& end = "\r\n",
                   const std::string& account = "A1") {
    return "*" + number + end + account + end + "03/05/94" + end + "03/01/94" + end + "PO" + end +
           "item" + end;
}

TEST_F(DatabasePieces, AreCutOnlyAtAMarkerLineNoHeaderLineCanBe) {
    const std::string longLine(100000, 'x');
    const std::vector<CutCase> cases = {
        {"an empty file is one piece", {""}},
        {"one record", {Record("1")}},
        {"CR LF records", {Record("1"), Record("2"), Record("3")}},
        {"lone LF records", {Record("1", "\n"), Record("2", "\n")}},
        {"lone CR records", {Record("1", "\r"), Record("2", "\r")}},
        {"a header line that begins with *",
         {"*1\r\nA1\r\nd\r\nd\r\n*PO\r\nitem\r\n" + Record("2"), Record("3")}},
        {"an account that begins with *", {Record("1", "\r\n", "*A"), Record("2")}},
        {"a marker right after a header", {"*1\r\nA\r\nd\r\nd\r\n*2\r\nB\r\nd\r\nd\r\np\r\n"}},
        {"lines before the first marker", {"v\r\nx\r\ny\r\nz\r\nw\r\n", Record("1")}},
        {"too few lines known before a marker", {"x\r\ny\r\nz\r\nw\r\n" + Record("1")}},
        {"nothing is cut after a Ctrl-Z", {Record("1"), Record("2") + "\x1a" + Record("3")}},
        {"a line longer than a window", {"*1\r\nA\r\n" + longLine + "\r\nd\r\np\r\n", Record("2")}},
        {"a last record without a line end", {Record("1"), "*2"}},
    };
    for (const CutCase& c : cases) {
        std::string file;
        for (const std::string& piece : c.Pieces) file += piece;
        Write("win_f6.pas", file);
        std::vector<std::string> pieces;
        for (const DatabasePiece& piece : CutInvoiceDatabase(1))
            pieces.push_back(file.substr(static_cast<std::size_t>(piece.Start),
                                         static_cast<std::size_t>(piece.Length)));
        EXPECT_EQ(pieces, c.Pieces) << c.Name;
        // Large pieces leave a small file whole.
        ASSERT_EQ(CutInvoiceDatabase().size(), 1u) << c.Name;
        EXPECT_EQ(CutInvoiceDatabase().front().Length, -1) << c.Name;  // to the end
    }
}

TEST_F(DatabasePieces, TheLastPieceRunsToTheEndOfTheFileAsItIsWhenRead) {
    Write("win_f6.pas", Record("1") + Record("2"));
    const std::vector<DatabasePiece> pieces = CutInvoiceDatabase(1);
    ASSERT_EQ(pieces.size(), 2u);
    // A record posted by a running copy after the cut is read, as the whole file's reader would.
    Write("win_f6.pas", Record("1") + Record("2") + Record("3"));
    DataFileReader file(host);
    file.OpenPieceForReading("win_f6.pas", pieces[1].Start, pieces[1].Length);
    PostedInvoiceReader reader(file);
    PostedInvoice invoice;
    std::vector<std::string> numbers;
    while (reader.Next(invoice)) numbers.push_back(invoice.InvoiceNumber);
    file.Close();
    EXPECT_EQ(numbers, (std::vector<std::string>{"2", "3"}));
}

TEST_F(DatabasePieces, AMissingDatabaseIsOneEmptyPiece) {
    const std::vector<DatabasePiece> pieces = CutInvoiceDatabase(1);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces.front().Length, -1);
}

// Each record of the database as the reader gives it, in one text, read whole or in pieces.
std::vector<std::string> ReadRecords(fake::FakeHost& host, std::size_t pieceSize) {
    std::vector<std::string> records;
    ReadInPieces<std::vector<std::string>>(
        host, CutInvoiceDatabase(pieceSize),
        [&](const DatabasePiece&, DataFileReader& file) {
            PostedInvoiceReader reader(file);
            std::vector<std::string> read;
            PostedInvoice invoice;
            while (reader.Next(invoice)) {
                std::string text = invoice.InvoiceNumber + "|" + invoice.AccountNumber + "|" +
                                   invoice.InvoiceDate + "|" + invoice.OrderDate + "|" +
                                   invoice.PurchaseOrder + "|" +
                                   std::to_string(invoice.HeaderLines) + "|items";
                for (std::size_t i = 0; i < invoice.Items.size(); ++i)
                    text += "|" + std::string(invoice.Items.Text(i));
                text += "|after";
                for (const NumberedLine& line : invoice.LinesAfter)
                    text += "|" + std::string(line.Text);
                read.push_back(text);
            }
            std::vector<std::string> before;
            for (const NumberedLine& line : reader.LinesBeforeFirstMarker())
                before.push_back("before|" + std::string(line.Text));
            read.insert(read.begin(), before.begin(), before.end());
            return read;
        },
        [&](std::vector<std::string>& read) {
            records.insert(records.end(), read.begin(), read.end());
        });
    return records;
}

TEST_F(DatabasePieces, ReadAsTheWholeFileReads) {
    const std::string file = "stray\r\n" + Record("1") + Record("2", "\n", "*B") +
                             Record("3", "\r") + "*4\r\nA1\r\n" + Record("5") + "  after\r\n" +
                             Record("6") + "*7\r\nA1";
    Write("win_f6.pas", file);
    ASSERT_GT(CutInvoiceDatabase(1).size(), 3u);
    const std::vector<std::string> whole = ReadRecords(host, DatabasePieceSize);
    EXPECT_EQ(whole.size(), 7u);
    EXPECT_EQ(ReadRecords(host, 1), whole);
}

}  // namespace
}  // namespace tw
