// The journal whole old or whole new: an append or the creation with the opening that fails at
// a write or a sync stops the program and leaves every file of the shop as it was, no scratch
// file behind; a sync comes before an append or a creation is done.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>

#include "datafiles/RuntimeErrorStop.h"
#include "receivables/JournalFile.h"
#include "receivables/Ledger.h"
#include "support/ShopSafetyTest.h"
#include "support/SystemCallScript.h"

namespace tw {
namespace {

using test::ShopSafetyTest;
using test::SystemCall;
using test::SystemCallScript;

JournalRecord Opening() {
    return MakeOpening({}, "open", {2027, 1, 3});
}

JournalRecord Refund() {
    JournalRecord refund;
    refund.Number = 2;
    refund.Kind = JournalKind::Refund;
    refund.Date = {2027, 1, 4};
    refund.Account = "A1";
    refund.Total = Amount::FromCents(1250);
    refund.Method = "cash";
    return refund;
}

TEST_F(ShopSafetyTest, AFailedWriteOrSyncOfTheJournalLeavesTheShopAsItWas) {
    struct Case {
        const char* Name;
        bool JournalBefore;
        SystemCall Fails;
        int Error;
        FileStep Step;
        std::function<void(Host&)> Operation;
    };
    const Case cases[] = {
        {"an append, its write", true, SystemCall::Write, ENOSPC, FileStep::CloseFlush,
         [](Host& h) { AppendJournalRecord(h, Refund()); }},
        {"an append, its sync", true, SystemCall::Fsync, EIO, FileStep::AppendSync,
         [](Host& h) { AppendJournalRecord(h, Refund()); }},
        {"the opening, its write", false, SystemCall::Write, ENOSPC, FileStep::ReplaceFlush,
         [](Host& h) { CreateJournalWithOpening(h, Opening()); }},
        {"the opening, its sync", false, SystemCall::Fsync, EIO, FileStep::ReplaceSync,
         [](Host& h) { CreateJournalWithOpening(h, Opening()); }},
        {"the opening with a record after it, its write", false, SystemCall::Write, ENOSPC,
         FileStep::ReplaceFlush,
         [](Host& h) {
             const JournalRecord after[] = {Refund()};
             CreateJournalWithOpening(h, Opening(), after);
         }},
    };
    for (const Case& c : cases) {
        WriteShop();
        std::remove("receivables-journal.pas");
        if (c.JournalBefore)
            Write("receivables-journal.pas", JournalRecordText(Opening()));
        const auto before = Snapshot();
        const std::string stop =
            RuntimeErrorText(ErrorNumberFromErrno(c.Error), CodeOfFileStep(c.Step));
        host.Answer(fake::Message(stop).Ok());
        int code = 0;
        {
            SystemCallScript script;
            script.AnswerAlways(c.Fails, test::AnyCall(), -c.Error);
            code = test::EndCode([&] { c.Operation(host); });
        }
        EXPECT_EQ(code, ErrorNumberFromErrno(c.Error)) << c.Name;
        EXPECT_TRUE(host.Unused().empty()) << c.Name << ": the stop was not " << stop;
        EXPECT_EQ(Snapshot(), before) << c.Name;
    }
}

TEST_F(ShopSafetyTest, TheJournalIsSyncedBeforeAnAppendOrTheOpeningIsDone) {
    WriteShop();
    SystemCallScript script;
    const int syncs = script.Watch(SystemCall::Fsync, test::AnyCall());
    ASSERT_TRUE(CreateJournalWithOpening(host, Opening()));
    // The scratch file and the folder that takes its new name.
    EXPECT_EQ(script.TakenCount(syncs), 2);
    ASSERT_TRUE(AppendJournalRecord(host, Refund()));
    EXPECT_EQ(script.TakenCount(syncs), 3);
    EXPECT_EQ(script.Taken(syncs).back().Path.substr(script.Taken(syncs).back().Path.rfind('/')),
              "/receivables-journal.pas");
    EXPECT_EQ(Read("receivables-journal.pas"),
              JournalRecordText(Opening()) + JournalRecordText(Refund()));
}

}  // namespace
}  // namespace tw
