// What reading a damaged journal holds: a line of any length costs no more than the most of a
// line that is kept, and a record of very many short lines a few bytes for each byte read.
// Every heap block of this test program is counted, so the figures are exact and not timed.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "receivables/JournalFile.h"
#include "support/CountedHeap.h"
#include "support/ShopTest.h"

namespace tw {
namespace {

using JournalMemoryTest = test::ShopTest;

constexpr std::size_t BytesHeldPerByteRead = 64;
constexpr std::size_t FixedRoom = 512 * 1024;

TEST_F(JournalMemoryTest, AbsurdLinesAndRecordsAreReadInBoundedMemory) {
    const std::string head = "#1\r\nopening\r\n2027-01-03\r\n\r\n0.00\r\nopen\r\n0\r\n";
    const std::string refund = "#2\r\nrefund\r\n2027-01-04\r\nA1\r\n1.00\r\ncash\r\n";
    const std::string payment =
        head + "#2\r\npayment\r\n2027-01-04\r\nA1\r\n1.00\r\ncash\r\n\r\n99999999\r\n";
    std::string shortLines, allocations;
    for (int i = 0; i < 400'000; ++i) shortLines += "x\r\n";
    for (int i = 0; i < 200'000; ++i) allocations += "7\r\n0.01\r\n";
    const struct {
        const char* Name;
        std::string Bytes;
        std::size_t Allowed;
        std::size_t Faults;
    } cases[] = {
        {"a reference of 64 MB", head + refund + std::string(64 << 20, 'r') + "\r\n", FixedRoom, 1},
        {"a payment of 99,999,999 allocations cut off after 200,000", payment + allocations,
         BytesHeldPerByteRead * allocations.size() + FixedRoom, 0},
        {"a payment whose allocations do not read", payment + shortLines,
         BytesHeldPerByteRead * 64 + FixedRoom, 1},
        {"400,000 lines after a record", head + refund + "\r\n" + shortLines,
         BytesHeldPerByteRead * 64 + FixedRoom, 1},
    };
    for (const auto& c : cases) {
        Write("receivables-journal.pas", c.Bytes);
        const std::size_t before = liveBytes;
        ResetPeak();
        const JournalRead read = ReadJournal(host);
        EXPECT_LE(peakBytes - before, c.Allowed) << c.Name;
        EXPECT_EQ(read.Faults.size(), c.Faults) << c.Name;
        EXPECT_EQ(read.Records.front().Kind, JournalKind::Opening) << c.Name;
    }
}

}  // namespace
}  // namespace tw
