// Appends to the shop's files: to a file edited by hand, on a full disk (cut back to the file as
// it was), with a close that fails after the sync, and the sync of a posted invoice.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "datafiles/CustomerFile.h"
#include "datafiles/InvoiceDatabase.h"
#include "datafiles/SettingsFiles.h"
#include "support/SampleInvoice.h"
#include "support/ShopSafetyTest.h"
#include "support/SystemCallScript.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using fake::Message;
using test::ChildOutcome;
using test::Customers;
using test::CustomersWithoutA1;
using test::Database;
using test::EndCode;
using test::FileSizeLimit;
using test::RunInChild;
using test::ShopSafetyTest;
using test::StopLine;
using test::SystemCall;
using test::SystemCallScript;

TEST_F(ShopSafetyTest, AnAppendToAFileEditedByHandDoesNotGlueRecordsTogether) {
    WriteShop();
    // The last line of A1's five-line record lacks its line end, as an editor may leave it. The
    // append has to supply that line end first, or C3 would become part of the city line.
    Write("win_f1.pas", "A1\r\nAcme\r\n\r\n\r\nNEW COMPANY NAME");
    AppendCustomer(host, {"C3", "Cogs", "", "", ""});
    EXPECT_EQ(Read("win_f1.pas"),
              "A1\r\nAcme\r\n\r\n\r\nNEW COMPANY NAME\r\nC3\r\nCogs\r\n\r\n\r\n\r\n");
    // Reading the record back shows that the five-line grouping still holds after the repair.
    const CustomerLookup found = FindCustomer(host, "C3");
    EXPECT_TRUE(found.Found);
    EXPECT_EQ(found.Record.CompanyName, "Cogs");
}

TEST_F(ShopSafetyTest, AFailedAppendIsCutBackToTheFileAsItWas) {
    CurrentInvoice invoice = test::SampleInvoice().Number("41").Account("A1").Items(
        std::vector<LineItem>(3, {"1", "NUT", "Hex nut", "0.10", "0.00", "0.10", ""}));
    // Limit is the largest size in bytes that the whole file may reach, old contents included, and
    // it plays the part of the full disk.
    struct Case {
        std::string Name;
        std::string File;
        std::string Old;
        rlim_t Limit;
        std::function<void(Host&)> Operation;
        std::string StopText;
    };
    const std::vector<Case> cases = {
        {"a posting that fills the disk half way", "win_f6.pas", Database, 300,
         [&](Host& h) { AppendInvoiceRecord(h, invoice); }, "Runtime error 101 at 0004:0010."},
        {"a customer after a line without its end", "win_f1.pas", "A1\r\nAcme\r\n\r\n\r\nCity", 30,
         [](Host& h) {
             // The old text is 18 bytes and the limit 30, so 12 fit: the missing line end (2),
             // "C3" with its line end (4) and the first 6 letters of the name. The cut has to
             // remove all of them, the added line end too.
             AppendCustomer(h, {"C3", "NEW COMPANY NAME", "", "", ""});
         },
         "Runtime error 101 at 0004:0010."},
        {"no room even for the line end", "win_f1.pas", "A1\r\nAcme\r\n\r\n\r\nCity", 19,
         [](Host& h) {
             // 18 old bytes and a limit of 19 leave room for one byte of the two-byte line end, so
             // the append fails before the record itself, at a different stop address.
             AppendCustomer(h, {"C3", "", "", "", ""});
         },
         "Runtime error 101 at 0001:0033."},
    };
    for (const Case& c : cases) {
        WriteShop();
        Write(c.File, c.Old);
        const auto before = Snapshot();
        // The limit and the program's end both belong to a child process, so the test itself goes
        // on to the next case.
        ChildOutcome outcome = RunInChild(FileSizeLimit(c.Limit), c.Operation, c.StopText);
        EXPECT_EQ(outcome.ExitCode, 101) << c.Name << "\n" << outcome.Log;
        EXPECT_EQ(outcome.Log, StopLine(c.StopText) + "\nend-program 101\n") << c.Name;
        // The whole shop is compared, so a stray file left by the failed append fails the test as
        // well.
        EXPECT_EQ(Snapshot(), before) << c.Name;
    }
}

TEST_F(ShopSafetyTest, AFailedCloseAfterASuccessfulSyncIsNoFailure) {
    CurrentInvoice invoice = test::SampleInvoice().Number("41").Account("A1").Items(
        {{"1", "NUT", "Hex nut", "0.10", "0.00", "0.10", "END"}});
    // ClosedFile is the file whose close fails and File the one checked afterwards. They differ
    // for the rewrites, which write spare.pas first and then give it the data file's name.
    struct Case {
        std::string Name;
        std::string ClosedFile;
        std::function<void()> Operation;
        std::string File;
        std::string Begins;  // what the file then begins with
        int EndCode;         // -1: the program goes on
    };
    const std::vector<Case> cases = {
        {"an invoice posted", "win_f6.pas", [&] { AppendInvoiceRecord(host, invoice); },
         "win_f6.pas", Database + "*41\r\nA1\r\n", -1},
        {"a customer replaced", "spare.pas",
         [&] {
             ReplaceCustomer(host, {"A1", "Acme Ltd", "", "", ""});
         },
         "win_f1.pas", CustomersWithoutA1 + "A1\r\nAcme Ltd\r\n", -1},
        {"the invoice number advanced", "spare.pas", [&] { AdvanceInvoiceNumber(host); },
         "win_f2.pas", "42\r\n", -1},
        // Without a sync before it, a failed close may have lost what was written.
        {"a customer added", "win_f1.pas",
         [&] {
             AppendCustomer(host, {"C3", "Cogs", "", "", ""});
         },
         "win_f1.pas", Customers + "C3\r\n", 5},
    };
    for (const Case& c : cases) {
        WriteShop();
        // Only the case that stops the program shows a message; an answer queued for the others
        // would be left over and fail the Unused check.
        if (c.EndCode >= 0)
            host.Answer(Message("Runtime error 5 at 0004:0020.").Ok());
        int code = 0;
        {
            // The inner block confines the failing closes to the operation, so the reads below run
            // without them.
            SystemCallScript script;
            script.AnswerAlways(SystemCall::Close, test::PathEndsWith("/" + c.ClosedFile), -EIO);
            code = EndCode(c.Operation);
        }
        EXPECT_EQ(code, c.EndCode) << c.Name;
        EXPECT_TRUE(host.Unused().empty()) << c.Name;
        EXPECT_TRUE(Read(c.File).starts_with(c.Begins)) << c.Name << ": " << Read(c.File);
        // Even with its close failing, the scratch file must have been moved into place and not
        // left behind.
        EXPECT_FALSE(Exists("spare.pas")) << c.Name;
    }
}

TEST_F(ShopSafetyTest, APostedInvoiceIsSyncedBeforeThePostingEnds) {
    WriteShop();
    CurrentInvoice invoice = test::SampleInvoice().Number("41").NewItemList();
    // The script starts after WriteShop, so syncs made while setting up the shop cannot satisfy
    // the check.
    SystemCallScript script;
    const int syncs = script.Watch(SystemCall::Fsync, test::AnyCall());
    AppendInvoiceRecord(host, invoice);
    std::vector<std::string> syncedPaths;
    for (const test::CallSite& site : script.Taken(syncs)) syncedPaths.push_back(site.Path);
    const std::string database = (fs::current_path() / "win_f6.pas").string();
    // The database only has to be among the synced paths; syncs of other paths, such as the
    // folder, are allowed.
    EXPECT_NE(std::find(syncedPaths.begin(), syncedPaths.end(), database), syncedPaths.end())
        << "win_f6.pas was not synced";
}

}  // namespace
}  // namespace tw
