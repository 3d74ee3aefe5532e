// Each rewriting operation runs in a child process that is killed with SIGKILL at one of its
// file steps, every step in turn; afterwards every data file must hold exactly its old or its
// new contents (an appended file: its old records and a beginning of the new one), and the
// next start must work.
//
// The steps are counted in the child itself: this program defines the system calls that the
// data files write with (open, write, fsync, close, rename, ftruncate, fchmod, unlink, linkat
// and mkdir for the backups, and renameat2 for a new shop), and the program's code, linked into it,
// calls these definitions, which pass each call on to the kernel and may end the process right
// before it (or, for a write, in its middle: one byte, half or all but one of its bytes written, as
// a crash of the machine could leave them). A kill leaves what the kernel was given; what a power
// cut leaves also depends on the syncs, which this test cannot observe.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/StartupCheck.h"
#include "datafiles/CustomerFile.h"
#include "datafiles/InvoiceDatabase.h"
#include "datafiles/NewShop.h"
#include "datafiles/PostedInvoiceReader.h"
#include "datafiles/ProductFile.h"
#include "datafiles/SettingsFiles.h"
#include "dialogs/NewCustomer.h"
#include "dialogs/ProductDialog.h"
#include "platform/fake/FakeHost.h"
#include "printing/InvoicePrinting.h"
#include "resources/ControlIds.h"
#include "support/SampleInvoice.h"
#include "support/StubControls.h"
#include "support/TempShop.h"

namespace {

constexpr int MostSteps = 1024;

// Written by the child while it runs, read by the parent after it ended, however it ended.
struct StepLog {
    int Steps = 0;
    char Kinds[MostSteps][12] = {};
};

// Where inside a write the child dies: before it, or after some of its bytes.
enum class Cut { None, FirstByte, Half, AllButLastByte };

struct KillPlan {
    bool Armed = false;  // only in a child that runs an operation
    int KillAt = 0;      // the 1-based step at which the child dies; 0: never
    Cut WriteCut = Cut::None;
};

StepLog* stepLog = nullptr;
KillPlan plan;

// True when the process is to die at this step.
bool StepBegins(const char* kind) {
    if (!plan.Armed || stepLog == nullptr)
        return false;
    int step = ++stepLog->Steps;
    if (step <= MostSteps)
        std::snprintf(stepLog->Kinds[step - 1], sizeof stepLog->Kinds[0], "%s", kind);
    return step == plan.KillAt;
}

void Die() {
    ::raise(SIGKILL);
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list arguments;
        va_start(arguments, flags);
        mode = static_cast<mode_t>(va_arg(arguments, int));
        va_end(arguments);
    }
    if (StepBegins("open"))
        Die();
    return static_cast<int>(::syscall(SYS_openat, AT_FDCWD, path, flags, mode));
}

ssize_t write(int descriptor, const void* bytes, size_t count) {
    if (StepBegins("write")) {
        std::size_t part = plan.WriteCut == Cut::FirstByte        ? 1
                           : plan.WriteCut == Cut::Half           ? count / 2
                           : plan.WriteCut == Cut::AllButLastByte ? count - 1
                                                                  : 0;
        if (part > 0 && part < count)
            ::syscall(SYS_write, descriptor, bytes, part);
        Die();
    }
    return ::syscall(SYS_write, descriptor, bytes, count);
}

int fsync(int descriptor) {
    if (StepBegins("fsync"))
        Die();
    return static_cast<int>(::syscall(SYS_fsync, descriptor));
}

int close(int descriptor) {
    if (StepBegins("close"))
        Die();
    return static_cast<int>(::syscall(SYS_close, descriptor));
}

int rename(const char* from, const char* to) noexcept {
    if (StepBegins("rename"))
        Die();
#ifdef SYS_renameat
    return static_cast<int>(::syscall(SYS_renameat, AT_FDCWD, from, AT_FDCWD, to));
#else
    return static_cast<int>(::syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, 0));
#endif
}

int ftruncate(int descriptor, off_t length) noexcept {
    if (StepBegins("ftruncate"))
        Die();
    return static_cast<int>(::syscall(SYS_ftruncate, descriptor, length));
}

int fchmod(int descriptor, mode_t mode) noexcept {
    if (StepBegins("fchmod"))
        Die();
    return static_cast<int>(::syscall(SYS_fchmod, descriptor, mode));
}

int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) noexcept {
    if (StepBegins("linkat"))
        Die();
    return static_cast<int>(::syscall(SYS_linkat, fromFolder, from, toFolder, to, flags));
}

int mkdir(const char* path, mode_t mode) noexcept {
    if (StepBegins("mkdir"))
        Die();
    return static_cast<int>(::syscall(SYS_mkdirat, AT_FDCWD, path, mode));
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to,
              unsigned int flags) noexcept {
    if (StepBegins("renameat2"))
        Die();
    return static_cast<int>(::syscall(SYS_renameat2, fromFolder, from, toFolder, to, flags));
}

int unlink(const char* path) noexcept {
    if (StepBegins("unlink"))
        Die();
    return static_cast<int>(::syscall(SYS_unlinkat, AT_FDCWD, path, 0));
}

}  // extern "C"

namespace tw {
namespace {

using test::TempShop;

const char* const ShopFiles[] = {"win_f1.pas", "win_f2.pas", "win_f3.pas", "win_f4.pas",
                                 "win_f5.pas", "win_f6.pas", "mylogo.bmp"};

std::string CrLfLines(std::initializer_list<std::string> lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
}

// 2,000 customers, about 140 kB: a removal copies them in several writes.
std::string ManyCustomers() {
    std::string bytes;
    char number[16];
    for (int i = 1; i <= 2000; ++i) {
        std::snprintf(number, sizeof number, "C%05d", i);
        bytes += CrLfLines({number, "COMPANY " + std::to_string(i), "PO BOX " + std::to_string(i),
                            std::to_string(i) + " MAIN STREET", "SPRINGFIELD IL 62701"});
    }
    return bytes;
}

std::map<std::string, std::string> OldShop() {
    std::string products;
    for (int i = 1; i <= 6; ++i) {
        products += CrLfLines({"P" + std::to_string(i), "PRODUCT " + std::to_string(i),
                               std::to_string(i) + ".50", i % 2 ? "YES" : "NO"});
    }
    const std::string item = std::string(14, ' ') + "2" + std::string(13, ' ') + "P1" +
                             std::string(46, ' ') + "PRODUCT 1" + std::string(11, ' ') + "1.50" +
                             std::string(11, ' ') + "3.00" + std::string(11, ' ') + "3.00" +
                             std::string(11, ' ') + "0.25" + std::string(11, ' ') + "3.25" +
                             "  END\r\n";
    return {
        {"win_f1.pas", ManyCustomers()},
        {"win_f2.pas", "1041\r\n"},
        {"win_f3.pas", products},
        {"win_f4.pas", ""},
        {"win_f5.pas", "0.0825\r\n"},
        // An editor's end mark after the last record: posting cuts it off first.
        {"win_f6.pas",
         CrLfLines({"*1040", "C00001", "03/01/94", "02/28/94", "PO-1"}) + item + "\x1a"},
        {"mylogo.bmp", "BM not a picture: the logo plays no part here"},
    };
}

CurrentInvoice InvoiceToPost() {
    return test::SampleInvoice()
        .Number("1041")
        .Account("C00002")
        .InvoiceDate("03/05/94")
        .OrderDate("03/04/94")
        .PurchaseOrder("PO-2")
        .Subtotal("7.00")
        .GrandTotal("7.58")
        .Items({{"2", "P1", "PRODUCT 1", "1.50", "0.25", "3.00", ""},
                {"1", "P3", "PRODUCT 3", "3.50", "0.29", "3.50", "  END"}})
        .Composed();
}

struct Operation {
    const char* Name;
    std::function<void(fake::FakeHost&)> Run;
    std::vector<std::string> Replaced;  // whole files that the operation replaces
    std::vector<std::string> Appended;  // files that the operation appends to
};

void PrintTo(const Operation& operation, std::ostream* out) {
    *out << operation.Name;
}

const Operation Operations[] = {
    {"RemoveCustomer",
     [](fake::FakeHost& host) { RemoveCustomer(host, "C01000"); },
     {"win_f1.pas"},
     {}},
    {"ReplaceCustomer",
     [](fake::FakeHost& host) {
         // "New Customer" with an existing account number, answered Yes to the replace question.
         host.Answer(fake::DialogNamed(NewAccountTemplateName)
                         .Type(AccountNumberEditId, "C01000")
                         .Type(CompanyNameEditId, "NEW OWNER")
                         .Type(POBoxEditId, "PO BOX 9")
                         .Type(AddressEditId, "9 HIGH STREET")
                         .Type(CityStateZipEditId, "SHELBYVILLE IL 62565")
                         .Ok());
         host.Answer(fake::Message("This number allready exists!\rReplace with new setup?").Yes());
         RunNewCustomer(host);
     },
     {"win_f1.pas"},
     {}},
    {"ReplaceProduct",
     [](fake::FakeHost& host) {
         // The product dialog's OK on an existing code, answered Yes to the replace question.
         host.Answer(fake::Message("This number allready exists!\rReplace with new setup?").Yes());
         test::StubControls controls;
         controls.Texts = {{ProductCodeEditId, "P2"},
                           {DescriptionEditId, "PRODUCT 2 NEW"},
                           {UnitPriceEditId, "2.75"}};
         controls.Checks[TaxableYesId] = CheckState::Checked;
         StoreEnteredProduct(host, controls);
     },
     {"win_f3.pas"},
     {}},
    {"AdvanceInvoiceNumber",
     [](fake::FakeHost& host) { AdvanceInvoiceNumber(host); },
     {"win_f2.pas"},
     {}},
    {"StoreTaxRate",
     [](fake::FakeHost& host) { WriteTaxRateText(host, "0.0725"); },
     {"win_f5.pas"},
     {}},
    {"DeleteInvoices",
     [](fake::FakeHost& host) { ClearInvoiceDatabase(host); },
     {"win_f6.pas"},
     {}},
    // Two steps: a kill between them leaves the number handed out and the record not posted,
    // each file whole (and the number never handed out twice).
    {"PostInvoice",
     [](fake::FakeHost& host) { PostInvoice(host, InvoiceToPost()); },
     {"win_f2.pas"},
     {"win_f6.pas"}},
};

struct KillPoint {
    int Step = 0;  // 0: no kill, the operation runs to its end
    Cut WriteCut = Cut::None;
};

std::string Describe(const KillPoint& point, const StepLog& log) {
    if (point.Step == 0)
        return "no kill";
    std::string kind = point.Step <= MostSteps ? log.Kinds[point.Step - 1] : "?";
    const char* const where[] = {"before", "after the first byte of", "after half of",
                                 "before the last byte of"};
    return std::string(where[static_cast<int>(point.WriteCut)]) + " step " +
           std::to_string(point.Step) + " (" + kind + ")";
}

// Runs `operation` in a child with `point` armed; true when it ended as the point says (killed,
// or exited normally without a kill).
bool RunInChild(const Operation& operation, const KillPoint& point, std::string& trouble) {
    stepLog->Steps = 0;
    std::fflush(nullptr);
    pid_t child = ::fork();
    if (child < 0) {
        trouble = "fork failed";
        return false;
    }
    if (child == 0) {
        plan = KillPlan{true, point.Step, point.WriteCut};
        int code = 0;
        try {
            fake::FakeHost host;
            operation.Run(host);
            if (!host.Unused().empty())
                code = 4;
        } catch (...) {
            code = 3;  // a stop, or an unexpected dialog
        }
        plan.Armed = false;
        ::_exit(code);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) {
        trouble = "waitpid failed";
        return false;
    }
    if (point.Step == 0) {
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
            return true;
        trouble = "the uninterrupted operation did not end normally (status " +
                  std::to_string(status) + ")";
        return false;
    }
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        return true;
    trouble = "the child was not killed at its step (status " + std::to_string(status) + ")";
    return false;
}

void WriteShop(const std::map<std::string, std::string>& files) {
    for (const auto& [name, bytes] : files) TempShop::WriteFile(name, bytes);
}

std::map<std::string, std::string> ReadShop() {
    std::map<std::string, std::string> files;
    for (const char* name : ShopFiles) {
        if (TempShop::Exists(name))
            files[name] = TempShop::ReadFile(name);
    }
    return files;
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// An appended file after a crash: its old bytes, or its old bytes without the end mark and a
// beginning of what the append adds (cut short only when the kill fell inside a write).
// Empty when the state is one of those; otherwise what is wrong.
std::string CheckAppended(const std::string& before, const std::string& after,
                          const std::string& now, bool midWrite) {
    if (now == before)
        return {};
    const std::string kept = before.substr(0, before.find('\x1a'));
    if (after.compare(0, kept.size(), kept) != 0)
        return "the finished append does not begin with the old records";
    if (now.compare(0, kept.size(), kept) != 0 || now.size() > after.size() ||
        after.compare(0, now.size(), now) != 0) {
        return "neither the old records nor the old records and a beginning of the new one";
    }
    if (now.size() != kept.size() && now.size() != after.size() && !midWrite)
        return "a cut-short record without a kill inside a write";
    return {};
}

// Whatever the kill left in the backups is a whole old file, never a part of one.
void ExpectBackupsHoldOldContents(const std::map<std::string, std::string>& before) {
    if (!TempShop::Exists("backups"))
        return;
    for (const auto& entry : std::filesystem::directory_iterator("backups")) {
        const std::string name = entry.path().filename().string();
        const std::string dataName = name.substr(0, name.find(".pas") + 4);
        ASSERT_TRUE(before.count(dataName)) << "a backup of no data file: " << name;
        EXPECT_EQ(TempShop::ReadFile(entry.path().string()), before.at(dataName)) << name;
    }
}

void ExpectNextStartWorks() {
    try {
        fake::FakeHost host;
        CurrentInvoice invoice;
        ReadTaxRateAtStartup(host, invoice);
        EXPECT_TRUE(invoice.TaxRate == 0.0825 || invoice.TaxRate == 0.0725) << invoice.TaxRate;
        CheckStartupFiles(host);
        EXPECT_EQ(host.Shown(), std::vector<std::string>{}) << "the start-up check complained";

        CustomerRecord customer;
        EXPECT_TRUE(FindCustomer(host, "C02000", customer));
        ProductRecord product;
        EXPECT_TRUE(FindProduct(host, "P6", product).Found);
        const std::string number = ReadInvoiceNumberText(host);
        EXPECT_TRUE(number == "1041" || number == "1042") << number;
        // None after "Delete  Invoices", else the old invoice and perhaps the posted one.
        std::size_t posted = 0;
        ReadPostedInvoices(host, [&posted](const PostedInvoice&) { ++posted; });
        EXPECT_LE(posted, 2u);

        // The next rewrite does not mind a scratch file left by the crash.
        const std::vector<std::string> accounts = ListAccountNumbers(host);
        RemoveCustomer(host, "NOBODY");
        EXPECT_TRUE(ListAccountNumbers(host) == accounts) << "a rewrite lost or added customers";
    } catch (...) {
        ADD_FAILURE() << "the next start stopped the program or showed something unexpected";
    }
}

// The step log lies in memory shared with the children, which write it as they go.
template <typename Base>
class WithStepLog : public Base {
protected:
    static void SetUpTestSuite() {
        void* shared = ::mmap(nullptr, sizeof(StepLog), PROT_READ | PROT_WRITE,
                              MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(shared, MAP_FAILED);
        stepLog = new (shared) StepLog();
    }
    static void TearDownTestSuite() {
        ::munmap(stepLog, sizeof(StepLog));
        stepLog = nullptr;
    }
};

class CrashSafety : public WithStepLog<::testing::TestWithParam<Operation>> {};

TEST_P(CrashSafety, EveryDataFileHoldsItsOldOrItsNewContentsAfterAKillAtAnyStep) {
    const Operation& operation = GetParam();
    const std::map<std::string, std::string> before = OldShop();

    // The uninterrupted run gives the new contents and the steps to kill at.
    std::map<std::string, std::string> after;
    StepLog steps;
    {
        TempShop shop;
        WriteShop(before);
        std::string trouble;
        ASSERT_TRUE(RunInChild(operation, KillPoint{}, trouble)) << trouble;
        after = ReadShop();
        steps = *stepLog;
    }
    ASSERT_GT(steps.Steps, 0);
    ASSERT_LE(steps.Steps, MostSteps);
    for (const std::string& name : operation.Replaced) {
        EXPECT_NE(after.at(name), before.at(name)) << name << " is unchanged by " << operation.Name;
    }

    std::vector<KillPoint> points;
    for (int step = 1; step <= steps.Steps; ++step) {
        points.push_back({step, Cut::None});
        if (std::strcmp(steps.Kinds[step - 1], "write") == 0) {
            for (Cut cut : {Cut::FirstByte, Cut::Half, Cut::AllButLastByte})
                points.push_back({step, cut});
        }
    }
    std::printf("crash safety: %s: %zu kill points over %d steps\n", operation.Name, points.size(),
                steps.Steps);

    for (const KillPoint& point : points) {
        SCOPED_TRACE(std::string(operation.Name) + ", killed " + Describe(point, steps));
        TempShop shop;
        WriteShop(before);
        std::string trouble;
        ASSERT_TRUE(RunInChild(operation, point, trouble)) << trouble;
        const std::map<std::string, std::string> now = ReadShop();
        for (const char* name : ShopFiles) {
            if (!now.count(name)) {
                ADD_FAILURE() << name << " is lost";
                continue;
            }
            const std::string& bytes = now.at(name);
            if (Contains(operation.Replaced, name)) {
                EXPECT_TRUE(bytes == before.at(name) || bytes == after.at(name))
                    << name << " holds neither its old nor its new contents (" << bytes.size()
                    << " bytes; old " << before.at(name).size() << ", new " << after.at(name).size()
                    << ")";
            } else if (Contains(operation.Appended, name)) {
                EXPECT_EQ(CheckAppended(before.at(name), after.at(name), bytes,
                                        point.WriteCut != Cut::None),
                          "")
                    << name;
            } else {
                EXPECT_EQ(bytes, before.at(name)) << name << " changed, though not rewritten";
            }
        }
        ExpectBackupsHoldOldContents(before);
        ExpectNextStartWorks();
    }
}

// A new shop is made whole or not at all: killed at any step of the making, the folder is left
// as the next start finishes (a marker names a shop cut off) or makes again (nothing of it is
// there), and then holds the seven files of a new shop and nothing else.
class CrashSafetyOfANewShop : public WithStepLog<::testing::Test> {};

TEST_F(CrashSafetyOfANewShop, AKillAtAnyStepOfTheMakingLeavesAShopTheNextStartFinishes) {
    const Operation making{"MakeNewShop",
                           [](fake::FakeHost&) {
                               if (MakeNewShop() != 0)
                                   throw std::runtime_error("the making failed");
                           },
                           {},
                           {}};
    StepLog steps;
    {
        TempShop shop;
        std::string trouble;
        ASSERT_TRUE(RunInChild(making, KillPoint{}, trouble)) << trouble;
        steps = *stepLog;
    }
    std::vector<std::string> kinds;
    for (int step = 1; step <= steps.Steps; ++step) kinds.emplace_back(steps.Kinds[step - 1]);
    for (const char* kind : {"open", "write", "fsync", "renameat2", "unlink"}) {
        EXPECT_NE(std::find(kinds.begin(), kinds.end(), kind), kinds.end())
            << "the making took no " << kind;
    }
    std::printf("crash safety: MakeNewShop: %d kill points\n", steps.Steps);
    for (int step = 1; step <= steps.Steps; ++step) {
        SCOPED_TRACE("killed before step " + std::to_string(step) + " (" + kinds[step - 1] + ")");
        TempShop shop;
        std::string trouble;
        ASSERT_TRUE(RunInChild(making, KillPoint{step, Cut::None}, trouble)) << trouble;
        // What the next start does in the folder.
        if (HoldsUnfinishedNewShop() || !HoldsAnyShopFile()) {
            ASSERT_EQ(MakeNewShop(), 0);
        }
        std::vector<std::string> held;
        for (const auto& entry : std::filesystem::directory_iterator("."))
            held.push_back(entry.path().filename().string());
        std::sort(held.begin(), held.end());
        std::vector<std::string> expected(std::begin(ShopFiles), std::end(ShopFiles));
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(held, expected);
        for (const char* name : ShopFiles)
            EXPECT_EQ(TempShop::ReadFile(name), NewShopContents(name)) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(RewritingOperations, CrashSafety, ::testing::ValuesIn(Operations),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace tw
