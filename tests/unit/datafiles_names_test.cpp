// Which directory entry a fixed data-file name stands for when letter cases differ, and that
// every operation uses that entry, so a file that the start-up check finds is the file that
// the commands read and rewrite.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "datafiles/CustomerFile.h"
#include "datafiles/DataFileNames.h"
#include "datafiles/InvoiceDatabase.h"
#include "datafiles/PostedInvoiceReader.h"
#include "datafiles/SettingsFiles.h"
#include "support/AmountPrinting.h"
#include "support/ShopTest.h"

namespace tw {
namespace {

using DataFileNamesTest = test::ShopTest;

std::set<std::string> Entries() {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

TEST_F(DataFileNamesTest, ResolveAndProbeAgree) {
    EXPECT_EQ(ResolveDataFileName("win_f1.pas"), "win_f1.pas");
    EXPECT_FALSE(ProbeDataFileName("WIN_F1.PAS"));

    Write("WIN_F1.PAS", "");
    EXPECT_EQ(ResolveDataFileName("win_f1.pas"), "WIN_F1.PAS");
    EXPECT_TRUE(ProbeDataFileName("WIN_F1.PAS"));

    Write("Win_F1.pas", "");
    EXPECT_EQ(ResolveDataFileName("win_f1.pas"), "WIN_F1.PAS");  // the same one every time

    Write("win_f1.pas", "");
    EXPECT_EQ(ResolveDataFileName("win_f1.pas"), "win_f1.pas");  // the lower-case name first

    std::filesystem::create_directory("Win_F4.Pas");
    EXPECT_TRUE(ProbeDataFileName("WIN_F4.PAS"));  // any kind of entry
    std::filesystem::create_symlink("nowhere", "mylogo.BMP");
    EXPECT_TRUE(ProbeDataFileName("MYLOGO.BMP"));
    EXPECT_FALSE(ProbeDataFileName("WIN_F1.PA"));
}

TEST_F(DataFileNamesTest, EveryOperationUsesTheEntryThatTheProbeFinds) {
    Write("WIN_F1.PAS", "A1\r\nAcme\r\n\r\n\r\n\r\nB2\r\nBolt\r\n\r\n\r\n\r\n");
    Write("Win_F2.Pas", "41\r\n");
    Write("WIN_F5.PAS", "0.07\r\n");
    Write("WIN_F6.PAS", "*1\r\nA1\r\n\r\n\r\n\r\n");
    const std::set<std::string> names = Entries();

    EXPECT_TRUE(FindCustomer(host, "B2").Found);
    AppendCustomer(host, {"C3", "Cogs", "", "", ""});
    RemoveCustomer(host, "A1");
    EXPECT_EQ(Read("WIN_F1.PAS"), "B2\r\nBolt\r\n\r\n\r\n\r\nC3\r\nCogs\r\n\r\n\r\n\r\n");

    EXPECT_EQ(ReadInvoiceNumberText(host), "41");
    AdvanceInvoiceNumber(host);
    EXPECT_EQ(Read("Win_F2.Pas"), "42\r\n");

    EXPECT_EQ(ReadStoredTaxRate(host), ParseAmount("0.07"));
    WriteTaxRateText(host, "0.0825");
    EXPECT_EQ(Read("WIN_F5.PAS"), "0.0825\r\n");

    std::size_t posted = 0;
    ReadPostedInvoices(host, [&posted](const PostedInvoice&) { ++posted; });
    EXPECT_EQ(posted, 1u);
    ClearInvoiceDatabase(host);
    EXPECT_EQ(Read("WIN_F6.PAS"), "");

    // No lower-case twin appeared and no scratch file was left; the removal and the clearing
    // kept their old files in the backups.
    std::set<std::string> withBackups = names;
    withBackups.insert("backups");
    EXPECT_EQ(Entries(), withBackups);
}

}  // namespace
}  // namespace tw
