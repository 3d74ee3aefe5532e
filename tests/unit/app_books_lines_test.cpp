// The check's reading of a file's bytes: lines as the program splits them, and what their
// bytes hold, the same whether the file is read whole or streamed from the reads of its own
// reader (a CR LF across reads, a Ctrl-Z last in a read).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "books/ShopFileLines.h"
#include "datafiles/DataFileReader.h"
#include "platform/fake/FakeHost.h"
#include "support/TempShop.h"

namespace tw {
namespace {

using test::TempShop;

// Faults are reduced to line and kind, so a whole scan and a scan in pieces can be compared as
// plain values. The case table fills the fields in this order.
struct Facts {
    int Lines;
    std::vector<std::pair<int, ByteFault::Kind>> Faults;
    int CtrlZLine;
    bool LastLineEnded;
    bool operator==(const Facts&) const = default;
};

Facts FactsOf(const ScannedFile& file) {
    Facts facts{file.LineCount, {}, file.CtrlZLine, file.LastLineEnded};
    for (const ByteFault& fault : file.Faults) facts.Faults.emplace_back(fault.Line, fault.What);
    return facts;
}

// `bytes` as a shop file, read whole with its lines kept and then streamed from the reads of a
// DataFileReader that reads every line of it.
void ScanBothWays(const std::string& bytes,
                  const std::function<void(const ScannedFile&, bool keepLines)>& check) {
    TempShop shop;
    TempShop::WriteFile("win_f6.pas", bytes);
    ScannedFile whole;
    EXPECT_TRUE(ScanShopFile("win_f6.pas", whole).Ok());
    check(whole, true);
    fake::FakeHost host;
    ScannedFile streamed;
    StreamedScan scan(streamed);
    DataFileReader reader(host);
    reader.OpenForReading("win_f6.pas");
    reader.WatchBytes(&scan);
    std::string spill;
    while (!reader.AtEnd()) reader.ReadLine(spill);
    scan.Finish();
    reader.Close();
    check(streamed, false);
}

TEST(ShopFileLines, SplitAsTheProgramReadsAndSameStreamed) {
    using K = ByteFault::Kind;
    struct Case {
        std::string Bytes;
        Facts Expected;
    };
    const std::string longLine(1 << 20, 'x');    // its CR LF falls across reads
    const std::string read(64 * 1024 - 1, 'x');  // with one byte more, a reader's whole read
    const Case cases[] = {
        {"", {0, {}, 0, true}},
        {"a\r\nb\r\n", {2, {}, 0, true}},
        {"a\r\nb", {2, {}, 0, false}},
        {"a\rb\r\n", {2, {{1, K::LoneCr}}, 0, true}},
        {"a\nb\r\n", {2, {{1, K::LoneLf}}, 0, true}},
        {"a\tb\x7f\r\n\x01\r\n", {2, {{1, K::Control}, {2, K::Control}}, 0, true}},
        {"a\r\n\x1a", {1, {}, 0, true}},
        {"a\r\n\x1a\r\nb\r\n", {1, {}, 2, true}},
        {"a\x1a tail", {1, {}, 1, false}},
        {"a\r", {1, {{1, K::LoneCr}}, 0, true}},
        {longLine.substr(0, (1 << 20) - 1) + "\r\nb\r\n", {2, {}, 0, true}},
        {longLine + "\rb\r\n", {2, {{1, K::LoneCr}}, 0, true}},
        // A Ctrl-Z last in a read, and one just after a read, before the end or at it.
        {read + "\x1a tail", {1, {}, 1, false}},
        {read + "\x1a", {1, {}, 0, false}},
        {read + "x\x1a\r\n", {1, {}, 1, false}},
        {read.substr(1) + "\r\n\x1a\r\n", {1, {}, 2, true}},
    };
    for (const Case& c : cases) {
        ScanBothWays(c.Bytes, [&](const ScannedFile& file, bool keepLines) {
            EXPECT_EQ(FactsOf(file), c.Expected)
                << c.Bytes.substr(0, 20) << (keepLines ? " whole" : " streamed");
            if (keepLines) {
                EXPECT_EQ(file.Lines.size(), static_cast<std::size_t>(c.Expected.Lines));
            }
        });
    }
    TempShop shop;
    TempShop::WriteFile("win_f1.pas", "A100\r\n\r\nCo, Inc.");
    ScannedFile file;
    ASSERT_TRUE(ScanShopFile("win_f1.pas", file).Ok());
    ASSERT_EQ(file.Lines.size(), 3u);
    EXPECT_EQ(file.Lines[0].Text, "A100");
    EXPECT_EQ(file.Lines[1].Text, "");
    EXPECT_EQ(file.Lines[2].Text, "Co, Inc.");
    EXPECT_EQ(file.Lines[2].End, LineEnd::None);
    // A small file holds what it read, not a read buffer's megabyte made and filled first.
    EXPECT_LT(file.Bytes.capacity(), 4096u);
}

// The file's own line end is the most common one, a tie going to CR LF and then to LF, and
// the first line that ends otherwise is found; alike whole and streamed.
TEST(ShopFileLines, TheFileLineEndIsTheMostCommon) {
    struct Case {
        std::string Bytes;
        LineEnd Usual;
        int FirstOther;
    };
    const Case cases[] = {
        {"", LineEnd::CrLf, 0},
        {"a\nb\nc", LineEnd::Lf, 0},
        {"a\rb\r", LineEnd::Cr, 0},
        {"a\r\nb\nc\n", LineEnd::Lf, 1},
        {"a\nb\r\n", LineEnd::CrLf, 1},
        {"a\rb\nc\r\n", LineEnd::CrLf, 1},
        {"a\rb\nc\rd\n", LineEnd::Lf, 1},
        {"a\r\nb\rc\rd\r\ne\r", LineEnd::Cr, 1},
        {"a\r\nb\r\nc\n", LineEnd::CrLf, 3},
    };
    for (const Case& c : cases) {
        ScanBothWays(c.Bytes, [&](const ScannedFile& file, bool) {
            EXPECT_EQ(file.Ends.Usual(), c.Usual) << c.Bytes;
            EXPECT_EQ(file.Ends.FirstOther(c.Usual), c.FirstOther) << c.Bytes;
        });
    }
}

}  // namespace
}  // namespace tw
