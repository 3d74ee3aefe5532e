// What reading a damaged invoice database holds: a record of very many short or blank lines
// (one without END runs on to the end of the file) costs the reader and the report a few
// bytes for each byte read, never a string or a fixed-width row for each line. Every heap
// block of this test program is counted, so the figure is exact and not timed.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "books/CsvExport.h"
#include "books/ModeHost.h"
#include "books/ShopCheck.h"
#include "datafiles/PostedInvoiceReader.h"
#include "report/ReportInvoices.h"
#include "support/CountedHeap.h"
#include "support/ShopTest.h"

namespace tw {
namespace {

using InvoiceDatabaseMemoryTest = test::ShopTest;

// What a reading may hold over what it read, for lines of a single byte: where each line
// ends (8 bytes) and where a report row's texts stand (16 bytes), up to three times over
// while a table grows and is copied; for records of six bytes, what the report keeps of
// each invoice; the read buffer and the like on top. Nine strings for
// an item line (about 300 bytes) and a row of fixed width (128 bytes) are far more.
constexpr std::size_t BytesHeldPerByteRead = 64;
constexpr std::size_t FixedRoom = 512 * 1024;

const std::string Record = "*7\r\nA1\r\n01/02/94\r\n01/01/94\r\nPO 1\r\n";

struct DamageCase {
    std::string Name;
    std::string Bytes;           // the whole database
    std::size_t Items = 0;       // item lines of all its records
    std::size_t LinesAfter = 0;  // lines after an END that begin no record
};

std::vector<DamageCase> DamageCases() {
    constexpr int Lines = 400000;
    auto repeated = [](std::string_view line) {
        std::string bytes;
        for (int i = 0; i < Lines; ++i) bytes += line;
        return bytes;
    };
    const std::string endLine = std::string(160, ' ') + "  END\r\n";
    return {
        {"blank lines as items, no END", Record + repeated("\r\n"), Lines, 0},
        {"lone line feeds as items, no END", Record + repeated("\n"), Lines, 0},
        {"one-character items, no END", Record + repeated("x\n"), Lines, 0},
        {"blank lines after the END", Record + endLine + repeated("\n"), 1, Lines},
        {"blank lines before the first marker", repeated("\n") + Record + endLine, 1, 0},
        {"markers alone, each a record", repeated("*\n\n\n\n\n"), 0, 0},
    };
}

TEST_F(InvoiceDatabaseMemoryTest, ADamagedDatabaseIsReadWithinAFewBytesPerByte) {
    for (const DamageCase& c : DamageCases()) {
        Write("win_f6.pas", c.Bytes);
        const std::size_t allowed = BytesHeldPerByteRead * c.Bytes.size() + FixedRoom;

        std::size_t items = 0, linesAfter = 0;
        const std::size_t before = liveBytes;
        ResetPeak();
        ReadPostedInvoices(host, [&](const PostedInvoice& invoice) {
            items += invoice.Items.size();
            linesAfter += invoice.LinesAfter.Count();
        });
        EXPECT_LE(peakBytes - before, allowed) << c.Name << ": the reader";
        EXPECT_EQ(items, c.Items) << c.Name;
        EXPECT_EQ(linesAfter, c.LinesAfter) << c.Name;

        ResetPeak();
        EXPECT_EQ(ReportInvoices(host).RowCount(), c.Items) << c.Name;
        EXPECT_LE(peakBytes - before, allowed) << c.Name << ": the report";
    }
}

// What the check and the export hold over the shapes of damage that cost the most: a line of
// any length without a line end, and a million records of one number without END, each with
// a fault or two. It is bounded by the pieces in work at once (up to 8, each with its read
// buffer, its scan buffer, 16 bytes for each of its records and at most about 3 MB of
// rows not yet written) and by the first faults of each kind, never by the file: a line
// eight times as long costs no more.
constexpr std::size_t BooksModeHeap = 32 << 20;

struct BooksPeaks {
    std::size_t Check = 0;
    std::size_t Export = 0;
};

BooksPeaks BooksModePeaks(fake::FakeHost& host, const std::string& database) {
    test::TempShop::WriteFile("win_f6.pas", database);
    BooksPeaks peaks;
    std::ostringstream out, err;
    const std::size_t before = liveBytes;
    ResetPeak();
    EXPECT_EQ(RunShopCheck(host, "shop", out), 1);
    peaks.Check = peakBytes - before;
    ModeHost modeHost(err);
    ResetPeak();
    ExportCsv(modeHost, (std::filesystem::current_path() / "books.csv").string(), err);
    peaks.Export = peakBytes - before;
    EXPECT_TRUE(test::TempShop::Exists("books.csv"));
    return peaks;
}

TEST_F(InvoiceDatabaseMemoryTest, TheCheckAndTheExportHoldNoMoreForALongerLineOrMoreFaults) {
    Write("win_f1.pas", "A1\r\nHarbor\r\n\r\n\r\n\r\n");
    std::string markers;
    for (int i = 0; i < 5000000; ++i) markers += "*\r\n";
    const BooksPeaks many = BooksModePeaks(host, markers);
    markers = std::string();
    EXPECT_LE(many.Check, BooksModeHeap) << "5,000,000 marker lines";
    EXPECT_LE(many.Export, BooksModeHeap) << "5,000,000 marker lines";

    const BooksPeaks eight = BooksModePeaks(host, "*" + std::string(8 << 20, '7'));
    const BooksPeaks sixtyFour = BooksModePeaks(host, "*" + std::string(64 << 20, '7'));
    EXPECT_LE(sixtyFour.Check, BooksModeHeap);
    EXPECT_LE(sixtyFour.Export, BooksModeHeap);
    // A piece's scan buffer may be in use or not when the peak is taken: within 2 MB.
    EXPECT_LE(sixtyFour.Check, eight.Check + (2 << 20));
    EXPECT_LE(sixtyFour.Export, eight.Export + (2 << 20));
}

}  // namespace
}  // namespace tw
