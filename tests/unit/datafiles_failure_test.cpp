// A failed file step stops the program with its error number, after the stop box, and
// leaves every data file as it was. Each failure here is a real one of the operating
// system: a missing file, an entry that is a directory, a directory or file that the user
// may not write, a file-size limit standing for a full disk, the open-file limit.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "datafiles/CustomerFile.h"
#include "datafiles/InvoiceDatabase.h"
#include "datafiles/PostedInvoiceReader.h"
#include "datafiles/ProductFile.h"
#include "datafiles/RuntimeErrorStop.h"
#include "datafiles/SettingsFiles.h"
#include "support/ErrorPrinting.h"
#include "support/ShopTest.h"

namespace tw {
namespace {

using fake::Message;
using test::BecomeUnprivileged;
using test::ChildOutcome;
using test::EndCode;
using test::FileSizeLimit;
using test::RunInChild;
using test::SmallInvoice;
using test::StopLine;

// Drives the data file operations into failures and checks the text of the stop box, the exit code
// and that the directory is the same before and after. WriteShop sets up the files in the current
// directory, and Snapshot records them on both sides of an operation. Failures that a directory
// entry can cause run in this process through ExpectStopsLeavingEverything; those that need lower
// rights or a resource limit run through RunInChild, so the limit stays out of the test process.
// The address in the stop text shows which file step failed.
class FileFailureTest : public test::ShopTest {
protected:
    // A complete shop of six data files, and nothing else.
    void WriteShop() {
        // Earlier cases leave directories named like data files or like spare.pas. They have to go
        // before the writes below, which could not put a file where a directory has its name.
        for (const auto& entry : std::filesystem::directory_iterator(".")) {
            std::filesystem::remove_all(entry.path());
        }
        Write("win_f1.pas",
              "A1\r\nAcme\r\n12\r\n1 Main St\r\nSpringfield\r\n"
              "B2\r\nBolt & Co\r\n\r\n9 Side Rd\r\nShelbyville\r\n");
        Write("win_f2.pas", "41\r\n");
        Write("win_f3.pas", "NUT\r\nHex nut\r\n0.10\r\nNO\r\n");
        Write("win_f4.pas", "");
        Write("win_f5.pas", "0.0825\r\n");
        Write("win_f6.pas", "*40\r\nB2\r\n03/04/94\r\n\r\n\r\n");
    }

    // Every entry of the shop directory: a file's bytes, or "<directory>".
    static std::map<std::string, std::string> Snapshot() {
        // Keyed by name, the entries compare equal in whatever order the system lists them. Modes,
        // times and the contents of a subdirectory are not recorded, so a test may change a mode
        // and still expect equality.
        std::map<std::string, std::string> entries;
        for (const auto& entry : std::filesystem::directory_iterator(".")) {
            std::string name = entry.path().filename().string();
            entries[name] = entry.is_directory() ? "<directory>" : Read(name);
        }
        return entries;
    }
};

// One operation and the stop it must end in. Code is compared with the exit code and the
// end-program entry, while StopText spells the number out again, so the two must be kept in step.
struct FailureCase {
    std::string Name;
    std::function<void(Host&)> Operation;
    std::string StopText;
    int Code;
};

// Runs each case in this process and checks the stop box, the exit code and that nothing
// in the directory changed.
void ExpectStopsLeavingEverything(
    fake::FakeHost& host, const std::vector<FailureCase>& cases,
    const std::function<void()>& prepare,
    const std::function<std::map<std::string, std::string>()>& snapshot) {
    for (const FailureCase& c : cases) {
        // Runs for each case, not once, so that no case starts from what the one before it left.
        // The snapshot comes after it because the preparation itself changes the directory.
        prepare();
        auto before = snapshot();
        host.ClearLog();
        // Queued before the operation starts, since the stop box comes up inside it.
        host.Answer(Message(c.StopText).Ok());
        EXPECT_EQ(EndCode([&] { c.Operation(host); }), c.Code) << c.Name;
        // The whole log is compared, so an extra box, or a program end that comes before the box,
        // fails the case too.
        EXPECT_EQ(host.Log(), (std::vector<std::string>{StopLine(c.StopText),
                                                        "end-program " + std::to_string(c.Code)}))
            << c.Name;
        EXPECT_EQ(snapshot(), before) << c.Name;
    }
}

TEST(RuntimeErrorStop, NumbersAndTextOfTheStop) {
    // Several errno values share a number: EMFILE and ENFILE both give 4, and EISDIR gives 5 like
    // a refused permission. EIO and EINVAL come out unchanged.
    const std::vector<std::pair<int, int>> numbers = {
        {ENOENT, 2}, {ENOTDIR, 3}, {EMFILE, 4},   {ENFILE, 4},  {EACCES, 5}, {EPERM, 5},
        {EISDIR, 5}, {EROFS, 5},   {ENOSPC, 101}, {EFBIG, 101}, {EIO, EIO},  {EINVAL, EINVAL},
    };
    for (const auto& [systemError, number] : numbers) {
        EXPECT_EQ(ErrorNumberFromErrno(systemError), number) << systemError;
        EXPECT_EQ(ErrorNumberOf(SystemError::Of(systemError)), number) << systemError;
    }
    // A file that is no regular file has a number of the program's own, which no errno has.
    EXPECT_EQ(ErrorNumberOf(SystemError::NotRegular()), 140);
    // The error number is plain decimal, while each half of the address is padded to four
    // upper-case hexadecimal digits: 0x5 and 0xABCD become 0005:ABCD.
    EXPECT_EQ(RuntimeErrorText(2, {1, 0x10}), "Runtime error 2 at 0001:0010.");
    EXPECT_EQ(RuntimeErrorText(101, {0x5, 0xABCD}), "Runtime error 101 at 0005:ABCD.");

    fake::FakeHost host;
    host.Answer(Message("Runtime error 5 at 0005:0040.").Ok());
    // The step supplies the address, here 0005:0040, and the errno supplies the 5 that appears
    // both in the text and as the exit code.
    EXPECT_EQ(
        EndCode([&] { RuntimeErrorStop(host, FileStep::ReplaceRename, SystemError::Of(EACCES)); }),
        5);
    EXPECT_EQ(host.Log().front(), StopLine("Runtime error 5 at 0005:0040."));
}

TEST_F(FileFailureTest, AMissingFileStopsWithError2AndIsNotCreated) {
    // The address tells how an operation first touches its file. Removing and advancing read the
    // old contents first, so they stop at 0001:0010 like a lookup. The three appends stop at
    // 0001:0030 and must not create the file.
    const std::vector<std::pair<std::string, FailureCase>> cases = {
        {"win_f1.pas",
         {"lookup", [](Host& h) { FindCustomer(h, "A1"); }, "Runtime error 2 at 0001:0010.", 2}},
        {"win_f1.pas",
         {"listing", [](Host& h) { ListAccountNumbers(h); }, "Runtime error 2 at 0001:0010.", 2}},
        {"win_f1.pas",
         {"append",
          [](Host& h) {
              AppendCustomer(h, {"C3", "", "", "", ""});
          },
          "Runtime error 2 at 0001:0030.", 2}},
        {"win_f1.pas",
         {"removal", [](Host& h) { RemoveCustomer(h, "A1"); }, "Runtime error 2 at 0001:0010.", 2}},
        {"win_f3.pas",
         {"product lookup", [](Host& h) { FindProduct(h, "NUT"); }, "Runtime error 2 at 0001:0010.",
          2}},
        {"win_f3.pas",
         {"product append",
          [](Host& h) {
              AppendProduct(h, {"X", "", "", "NO"});
          },
          "Runtime error 2 at 0001:0030.", 2}},
        {"win_f3.pas",
         {"product removal", [](Host& h) { RemoveProduct(h, "NUT"); },
          "Runtime error 2 at 0001:0010.", 2}},
        {"win_f3.pas",
         {"code listing", [](Host& h) { ListProductCodes(h); }, "Runtime error 2 at 0001:0010.",
          2}},
        {"win_f2.pas",
         {"invoice number", [](Host& h) { ReadInvoiceNumberText(h); },
          "Runtime error 2 at 0001:0010.", 2}},
        {"win_f2.pas",
         {"advance", [](Host& h) { AdvanceInvoiceNumber(h); }, "Runtime error 2 at 0001:0010.", 2}},
        {"win_f5.pas",
         {"tax rate", [](Host& h) { ReadStoredTaxRate(h); }, "Runtime error 2 at 0001:0010.", 2}},
        {"win_f6.pas",
         {"posting", [](Host& h) { AppendInvoiceRecord(h, SmallInvoice()); },
          "Runtime error 2 at 0001:0030.", 2}},
        {"win_f6.pas",
         {"report reading", [](Host& h) { ReadPostedInvoices(h, [](const PostedInvoice&) {}); },
          "Runtime error 2 at 0001:0010.", 2}},
    };
    for (const auto& [missing, c] : cases) {
        // A lambda cannot capture a structured binding before C++20, but it can capture this plain
        // local.
        const std::string missingName = missing;
        ExpectStopsLeavingEverything(
            host, {c},
            [&] {
                WriteShop();
                std::filesystem::remove(missingName);
            },
            [] { return Snapshot(); });
        EXPECT_FALSE(Exists(missing)) << c.Name;
        // The scratch file of a rewrite must not appear either: a removal or an advance has to
        // stop before making it.
        EXPECT_FALSE(Exists("spare.pas")) << c.Name;
    }
}

TEST_F(FileFailureTest, ADirectoryStandingForAFileStopsWithError5) {
    // Builds the preparation for one case. The result is called after directoryFor has returned,
    // so it holds the name by value; a reference to the parameter would dangle. The data file is
    // removed first because create_directory fails where a regular file has the name.
    auto directoryFor = [&](std::string name) {
        return [this, name] {
            WriteShop();
            std::filesystem::remove(name);
            std::filesystem::create_directory(name);
        };
    };
    CustomerRecord customer;
    struct Case {
        std::string Directory;
        FailureCase Failure;
    };
    // A directory gives 5 in each case, but at the address of the step that meets it: 0001:0010 in
    // reading, 0001:0030 in appending, and 0005:0060 where the whole file is to be replaced.
    const std::vector<Case> cases = {
        {"win_f1.pas",
         {"lookup in a directory", [](Host& h) { FindCustomer(h, "A1"); },
          "Runtime error 5 at 0001:0010.", 5}},
        {"win_f6.pas",
         {"posting into a directory", [](Host& h) { AppendInvoiceRecord(h, SmallInvoice()); },
          "Runtime error 5 at 0001:0030.", 5}},
        {"win_f6.pas",
         {"an empty database is not written over a directory",
          [](Host& h) { ClearInvoiceDatabase(h); }, "Runtime error 5 at 0005:0060.", 5}},
        {"win_f5.pas",
         {"a new rate is not written over a directory",
          [](Host& h) { WriteTaxRateText(h, "0.07"); }, "Runtime error 5 at 0005:0060.", 5}},
        {"win_f2.pas",
         {"reading the number from a directory", [](Host& h) { AdvanceInvoiceNumber(h); },
          "Runtime error 5 at 0001:0010.", 5}},
    };
    for (const Case& c : cases) {
        ExpectStopsLeavingEverything(host, {c.Failure}, directoryFor(c.Directory),
                                     [] { return Snapshot(); });
    }

    // The scratch file of a rewrite cannot be made where a directory has its name.
    ExpectStopsLeavingEverything(
        host,
        {{"removal with spare.pas a directory", [](Host& h) { RemoveCustomer(h, "A1"); },
          "Runtime error 5 at 0001:0040.", 5},
         {"advance with spare.pas a directory", [](Host& h) { AdvanceInvoiceNumber(h); },
          "Runtime error 5 at 0001:0040.", 5}},
        [&] {
            WriteShop();
            std::filesystem::create_directory("spare.pas");
        },
        [] { return Snapshot(); });
}

TEST_F(FileFailureTest, AReadOnlyDirectoryOrFileStopsWithError5) {
    struct Case {
        std::string Name;
        std::function<void(Host&)> Operation;
        std::string StopText;
    };
    // The directory and win_f1.pas are both read-only in each case, so the address shows what is
    // checked first. The removal stops at 0005:0060 before it tries to make spare.pas. The number
    // and tax files stay writable, so those cases get as far as the scratch file and stop at
    // 0001:0040. The append needs no new entry and fails on the file's own mode.
    const std::vector<Case> cases = {
        {"removal of a read-only file", [](Host& h) { RemoveCustomer(h, "A1"); },
         "Runtime error 5 at 0005:0060."},
        {"advancing the number", [](Host& h) { AdvanceInvoiceNumber(h); },
         "Runtime error 5 at 0001:0040."},
        {"storing the tax rate", [](Host& h) { WriteTaxRateText(h, "0.07"); },
         "Runtime error 5 at 0001:0040."},
        {"appending to a read-only file",
         [](Host& h) {
             AppendCustomer(h, {"C3", "", "", "", ""});
         },
         "Runtime error 5 at 0001:0030."},
    };
    for (const Case& c : cases) {
        WriteShop();
        // The files belong to the user who runs the operation, as a shop's files do.
        if (geteuid() == 0) {
            // The iterator does not yield "." itself, so the directory keeps its owner.
            for (const auto& entry : std::filesystem::directory_iterator(".")) {
                ASSERT_EQ(chown(entry.path().c_str(), 65534, 65534), 0);
            }
        }
        auto before = Snapshot();
        ASSERT_EQ(chmod("win_f1.pas", 0444), 0);
        // Mode 0555 still lets the child open entries, but not create, rename or delete them.
        ASSERT_EQ(chmod(".", 0555), 0);
        // Permission bits do not hold back root, so the operation needs a process without those
        // rights. Only the child gives them up; this process still has to prepare the next case.
        ChildOutcome outcome = RunInChild(BecomeUnprivileged, c.Operation, c.StopText);
        // Given back at once, because WriteShop must be able to empty the directory for the next
        // case.
        ASSERT_EQ(chmod(".", 0755), 0);
        EXPECT_EQ(outcome.ExitCode, 5) << c.Name << "\n" << outcome.Log;
        EXPECT_EQ(outcome.Log, StopLine(c.StopText) + "\nend-program 5\n") << c.Name;
        EXPECT_EQ(Snapshot(), before) << c.Name;
        ASSERT_EQ(chmod("win_f1.pas", 0644), 0);
    }
}

TEST_F(FileFailureTest, AFullDiskStopsWithError101AndLeavesTheOldFiles) {
    struct Case {
        std::string Name;
        rlim_t Limit;
        std::function<void(Host&)> Operation;
        std::string StopText;
    };
    // Each limit is below what the operation must write: about 30,000 bytes of customers against
    // 10,000, and a number and a rate longer than 1 and 2 bytes. These three fail at 0005:0010,
    // filling the scratch file. Posting adds to the database itself and fails at 0004:0010.
    const std::vector<Case> cases = {
        {"a removal whose copy does not fit", 10000, [](Host& h) { RemoveCustomer(h, "A1"); },
         "Runtime error 101 at 0005:0010."},
        {"advancing the number", 1, [](Host& h) { AdvanceInvoiceNumber(h); },
         "Runtime error 101 at 0005:0010."},
        {"storing the tax rate", 2, [](Host& h) { WriteTaxRateText(h, "0.0700"); },
         "Runtime error 101 at 0005:0010."},
        {"posting to a database at the limit", 20000,
         [](Host& h) { AppendInvoiceRecord(h, SmallInvoice()); },
         "Runtime error 101 at 0004:0010."},
    };
    for (const Case& c : cases) {
        WriteShop();
        std::string customers;
        // A record takes 31 to 35 bytes, so this makes over 850 customers. A1 stands before them,
        // and its removal has to copy them all.
        for (int i = 0; customers.size() < 30000; ++i) {
            customers += "K" + std::to_string(i) + "\r\nCompany " + std::to_string(i) +
                         "\r\n\r\nStreet\r\nCity\r\n";
        }
        Write("win_f1.pas", "A1\r\nAcme\r\n\r\n\r\n\r\n" + customers);
        // The spaces and the line end make exactly 20,000 bytes, the limit of the posting case, so
        // not one byte of the new record fits.
        Write("win_f6.pas", std::string(19998, ' ') + "\r\n");
        auto before = Snapshot();
        ChildOutcome outcome = RunInChild(FileSizeLimit(c.Limit), c.Operation, c.StopText);
        EXPECT_EQ(outcome.ExitCode, 101) << c.Name << "\n" << outcome.Log;
        EXPECT_EQ(outcome.Log, StopLine(c.StopText) + "\nend-program 101\n") << c.Name;
        // A half-written spare.pas would show here as an extra entry.
        EXPECT_EQ(Snapshot(), before) << c.Name;
    }
}

// Uses up every file descriptor but `spare` of them.
std::function<bool()> OpenFileLimit(int spare) {
    return [spare] {
        // A low limit keeps the loop below short. Lowering the hard limit needs no privilege, but
        // raising it again does, so this function belongs in a child.
        rlimit limit{64, 64};
        if (setrlimit(RLIMIT_NOFILE, &limit) != 0)
            return false;
        // Plain numbers that nothing closes when the function returns: the descriptors stay taken
        // while the operation runs.
        std::vector<int> held;
        for (;;) {
            int descriptor = open("/dev/null", O_RDONLY);
            if (descriptor < 0)
                break;
            held.push_back(descriptor);
        }
        // Only EMFILE shows that the limit was reached, and errno is still that of the failed
        // open. The size check keeps the next loop from popping an empty vector.
        if (errno != EMFILE || static_cast<int>(held.size()) < spare)
            return false;
        for (int i = 0; i < spare; ++i) {
            close(held.back());
            held.pop_back();
        }
        return true;
    };
}

TEST_F(FileFailureTest, TooManyOpenFilesStopsWithError4) {
    WriteShop();
    auto before = Snapshot();
    ChildOutcome lookup = RunInChild(
        OpenFileLimit(0), [](Host& h) { FindCustomer(h, "A1"); }, "Runtime error 4 at 0001:0010.");
    EXPECT_EQ(lookup.ExitCode, 4) << lookup.Log;
    EXPECT_EQ(lookup.Log, StopLine("Runtime error 4 at 0001:0010.") + "\nend-program 4\n");

    // The file to rewrite opens, its scratch copy does not.
    ChildOutcome removal = RunInChild(
        OpenFileLimit(1), [](Host& h) { RemoveCustomer(h, "A1"); },
        "Runtime error 4 at 0001:0040.");
    // A removal that closed the old file before making the copy would find that descriptor free
    // again and would not stop here. The expected stop therefore shows that both files are open at
    // once.
    EXPECT_EQ(removal.ExitCode, 4) << removal.Log;
    EXPECT_EQ(removal.Log, StopLine("Runtime error 4 at 0001:0040.") + "\nend-program 4\n");
    EXPECT_EQ(Snapshot(), before);
}

}  // namespace
}  // namespace tw
