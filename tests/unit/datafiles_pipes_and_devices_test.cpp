// Only a regular file is a data file: a pipe or a device under a data file's name (or behind
// its link) is refused at once with its own stop, never waited on, never read without end,
// and never replaced by a plain file. The pipes and devices are made in the test's own folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/StartupCheck.h"
#include "datafiles/CustomerFile.h"
#include "datafiles/InvoiceDatabase.h"
#include "datafiles/PostedInvoiceReader.h"
#include "datafiles/ProductFile.h"
#include "datafiles/SettingsFiles.h"
#include "support/ShopTest.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using test::ChildOutcome;
using test::RunInChild;
using test::SmallInvoice;
using test::StopLine;

constexpr int NotARegularFileError = 140;
constexpr unsigned SecondsBeforeAHangFails = 10;

struct Node {
    std::string What;
    bool Linked;  // the data file is a link to the node, which lies elsewhere
    std::function<bool(const std::string&)> Make;  // makes the node at a path
    fs::file_type Type;
};

const std::vector<Node> Nodes = {
    {"a pipe", false, [](const std::string& p) { return ::mkfifo(p.c_str(), 0644) == 0; },
     fs::file_type::fifo},
    {"a link to a pipe", true, [](const std::string& p) { return ::mkfifo(p.c_str(), 0644) == 0; },
     fs::file_type::fifo},
    // A device that gives zeros without end, as the system's /dev/zero does.
    {"an endless device", false,
     [](const std::string& p) { return ::mknod(p.c_str(), S_IFCHR | 0666, ::makedev(1, 5)) == 0; },
     fs::file_type::character},
    {"a link to an endless device", true,
     [](const std::string& p) { return ::mknod(p.c_str(), S_IFCHR | 0666, ::makedev(1, 5)) == 0; },
     fs::file_type::character},
};

struct Command {
    std::string What;
    std::string File;
    std::function<void(Host&)> Run;
    std::string Place;  // where the stop message says the step was
};

const std::vector<Command> Commands = {
    {"a customer looked up", "win_f1.pas", [](Host& h) { FindCustomer(h, "A1"); }, "0001:0010"},
    {"a customer added", "win_f1.pas",
     [](Host& h) {
         AppendCustomer(h, {"C3", "Cogs", "", "", ""});
     },
     "0001:0030"},
    {"a customer removed", "win_f1.pas", [](Host& h) { RemoveCustomer(h, "A1"); }, "0001:0010"},
    {"a product looked up", "win_f3.pas", [](Host& h) { FindProduct(h, "NUT"); }, "0001:0010"},
    {"the invoice number advanced", "win_f2.pas", [](Host& h) { AdvanceInvoiceNumber(h); },
     "0001:0010"},
    {"the tax rate read at start", "win_f5.pas",
     [](Host& h) {
         CurrentInvoice invoice;
         ReadTaxRateAtStartup(h, invoice);
     },
     "0001:0010"},
    {"the tax rate stored", "win_f5.pas", [](Host& h) { WriteTaxRateText(h, "0.07"); },
     "0005:0060"},
    {"an invoice posted", "win_f6.pas", [](Host& h) { AppendInvoiceRecord(h, SmallInvoice()); },
     "0001:0030"},
    {"the invoices deleted", "win_f6.pas", [](Host& h) { ClearInvoiceDatabase(h); }, "0005:0060"},
    {"the report read", "win_f6.pas",
     [](Host& h) { ReadPostedInvoices(h, [](const PostedInvoice&) {}); }, "0001:0010"},
};

class PipeOrDeviceTest : public test::ShopTest {
protected:
    void WriteShop() {
        Write("win_f1.pas", "A1\r\nAcme\r\n\r\n\r\n\r\n");
        Write("win_f2.pas", "41\r\n");
        Write("win_f3.pas", "NUT\r\nHex nut\r\n0.10\r\nNO\r\n");
        Write("win_f4.pas", "");
        Write("win_f5.pas", "0.0825\r\n");
        Write("win_f6.pas", "*40\r\nA1\r\n03/04/94\r\n\r\n\r\n");
    }
};

TEST_F(PipeOrDeviceTest, APipeOrADeviceAsADataFileStopsAtOnceAndStaysAsItWas) {
    fs::create_directory("elsewhere");
    for (const Node& node : Nodes) {
        for (const Command& command : Commands) {
            const std::string what = command.What + " from " + node.What;
            WriteShop();
            fs::remove(command.File);
            const std::string nodePath = node.Linked ? "elsewhere/node" : command.File;
            ASSERT_TRUE(node.Make(nodePath)) << "could not make " << node.What << " (mknod needs "
                                             << "root): " << std::strerror(errno);
            if (node.Linked)
                fs::create_symlink(fs::absolute(nodePath), command.File);
            const std::string stop = "Runtime error " + std::to_string(NotARegularFileError) +
                                     " at " + command.Place + ".";
            // A command that waited or read on for ever would be ended by the alarm.
            ChildOutcome outcome =
                RunInChild([] { return ::alarm(SecondsBeforeAHangFails) == 0; }, command.Run, stop);
            EXPECT_EQ(outcome.ExitCode, NotARegularFileError) << what << "\n" << outcome.Log;
            EXPECT_EQ(outcome.Log, StopLine(stop) + "\nend-program " +
                                       std::to_string(NotARegularFileError) + "\n")
                << what;
            EXPECT_EQ(fs::symlink_status(nodePath).type(), node.Type) << what;
            EXPECT_EQ(fs::is_symlink(command.File), node.Linked) << what;
            EXPECT_FALSE(Exists("spare.pas")) << what;
            EXPECT_FALSE(Exists("backups")) << what;
            fs::remove(command.File);
            fs::remove(nodePath);
        }
    }
}

}  // namespace
}  // namespace tw
