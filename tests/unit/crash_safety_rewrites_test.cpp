// Each rewriting operation runs in a child process that is killed with SIGKILL at one of its
// file steps, every step in turn; afterwards every data file must hold exactly its old or its
// new contents (an appended file: its old records and a beginning of the new one), and the
// next start must work. The children and their kill points are support/KillPoints.h's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/StartupCheck.h"
#include "datafiles/CustomerFile.h"
#include "datafiles/InvoiceDatabase.h"
#include "datafiles/PostInvoice.h"
#include "datafiles/PostedInvoiceReader.h"
#include "datafiles/ProductFile.h"
#include "datafiles/SettingsFiles.h"
#include "dialogs/NewCustomer.h"
#include "dialogs/ProductDialog.h"
#include "platform/fake/FakeHost.h"
#include "resources/ControlIds.h"
#include "support/KillPoints.h"
#include "support/SampleInvoice.h"
#include "support/StubControls.h"
#include "support/TempShop.h"

namespace tw {
namespace {

using test::TempShop;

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
        EXPECT_TRUE(invoice.TaxRate == ParseAmount("0.0825") ||
                    invoice.TaxRate == ParseAmount("0.0725"))
            << FormatAmount(invoice.TaxRate);
        CheckStartupFiles(host);
        EXPECT_EQ(host.Shown(), std::vector<std::string>{}) << "the start-up check complained";

        EXPECT_TRUE(FindCustomer(host, "C02000").Found);
        EXPECT_TRUE(FindProduct(host, "P6").Found);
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

INSTANTIATE_TEST_SUITE_P(RewritingOperations, CrashSafety, ::testing::ValuesIn(Operations),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace tw
