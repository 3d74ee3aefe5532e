// --check on a large invoice database, read in pieces some at once: every fault, and every fact
// of its bytes, the same whatever the size of the pieces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ShopCheck.h"
#include "app/ShopFileLines.h"
#include "datafiles/InvoiceDatabasePieces.h"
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
std::string DatabaseCheck(std::size_t pieceSize) {
    fake::FakeHost host;
    std::vector<ShopFault> faults;
    ScannedFile bytes;
    int error = -1;
    const std::string next = "1003";
    KeptCopies copies{{"1001", false}, {"1004", false}, {"7", false}};
    CheckInvoiceDatabase(host, {"A100", "B200"}, &next, 1, faults, bytes, error, pieceSize,
                         &copies);
    std::string text = "error " + std::to_string(error) + "\n";
    for (const auto& [number, posted] : copies) text += number + (posted ? " posted\n" : "\n");
    const LineEnd usual = bytes.Ends.Usual();
    text += "line ends " + std::to_string(static_cast<int>(usual)) + ", other at " +
            std::to_string(bytes.Ends.FirstOther(usual)) + "\n";
    for (const ShopFault& fault : faults) text += FaultLine("shop", fault) + "\n";
    for (const ByteFault& fault : bytes.Faults)
        text += "byte fault " + std::to_string(fault.Line) + " " +
                std::to_string(static_cast<int>(fault.What)) + " " + std::to_string(fault.Code) +
                "\n";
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
        LineEnds(Invoice1001, "\n") + Invoice1002 + LineEnds(Invoice1002, "\n"),
        Replaced(Invoice1001, "PO-1", "PO\xc3\xa9") + Replaced(Invoice1002, "*1002", "*ABC") +
            Replaced(Invoice1002, "B200", "B\xe2\x80\x9c"),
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

}  // namespace
}  // namespace tw
