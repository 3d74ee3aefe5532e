// The invoice-number and tax-rate files: what is shown, how the number advances, how the
// rate is stored and read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datafiles/SettingsFiles.h"
#include "support/AmountPrinting.h"
#include "support/ShopTest.h"

namespace tw {
namespace {

using SettingsFilesTest = test::ShopTest;

// Blanks and tabs around the number are dropped only when digits alone remain: " 41 " gives "41",
// but "4 1" and "-5 " keep every character. The first line is cut at 255 characters, so 300 nines
// come back as 255.
TEST_F(SettingsFilesTest, ReadInvoiceNumberTextGivesTheDigitsOrTheFirstLineAsItStands) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"41\r\n", "41"},
        {"", ""},
        {" 41 \r\nsecond line\r\n", "41"},
        {"1003 \r\n", "1003"},
        {"\t0041\t\r\n", "0041"},
        // No number of digits alone: shown as it stands.
        {"   \r\n", "   "},
        {"4 1\r\n", "4 1"},
        {"-5 \r\n", "-5 "},
        {" $3EB\r\n", " $3EB"},
        {"10O3 \r\n", "10O3 "},
        {"41\nLF line\n", "41"},
        {std::string(300, '9') + "\r\n", std::string(255, '9')},
    };
    for (const auto& [file, text] : cases) {
        Write("win_f2.pas", file);
        EXPECT_EQ(ReadInvoiceNumberText(host), text) << file;
        // Showing the number must not rewrite the file, not even to tidy its blanks or its line
        // end.
        EXPECT_EQ(Read("win_f2.pas"), file);
    }
}

// The whole file is replaced by the next number and a CR LF. A first line that is no number counts
// as 0, so "abc" leads to 1, and so does a number too long for 64 bits. A minus sign is accepted
// here: -5 goes up to -4.
TEST_F(SettingsFilesTest, AdvanceInvoiceNumberStoresTheNextNumber) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"41\r\n", "42\r\n"},
        {"", "1\r\n"},
        {"32767\r\n", "32768\r\n"},
        {"2147483647\r\n", "2147483648\r\n"},
        {"41 \r\n", "42\r\n"},
        {" 41\r\n", "42\r\n"},
        {"\t41\t\r\n", "42\r\n"},
        {"abc\r\n", "1\r\n"},
        {"41x\r\n", "1\r\n"},
        {"4 1\r\n", "1\r\n"},
        {"-5\r\n", "-4\r\n"},
        {"-1\r\n", "0\r\n"},
        {"41\r\nlines after the first are dropped\r\n", "42\r\n"},
        {"41\n", "42\r\n"},
        {"41\x1a", "42\r\n"},
        {"99999999999999999999\r\n", "1\r\n"},
    };
    for (const auto& [before, after] : cases) {
        Write("win_f2.pas", before);
        EXPECT_TRUE(AdvanceInvoiceNumber(host)) << before;
        EXPECT_EQ(Read("win_f2.pas"), after) << before;
        // No spare.pas may be left in the shop once the number is stored.
        EXPECT_FALSE(Exists("spare.pas"));
    }

    // The largest number has no next one: nothing is stored, so it is never handed out twice.
    Write("win_f2.pas", "9223372036854775806\r\n");
    // 9223372036854775807 is the largest signed 64-bit value, so this step still succeeds; the
    // next call returns false and leaves the file as it was.
    EXPECT_TRUE(AdvanceInvoiceNumber(host));
    EXPECT_EQ(Read("win_f2.pas"), "9223372036854775807\r\n");
    EXPECT_FALSE(AdvanceInvoiceNumber(host));
    EXPECT_EQ(Read("win_f2.pas"), "9223372036854775807\r\n");
}

TEST_F(SettingsFilesTest, TheTaxRateIsStoredAsTypedAndReadAsTheTaxCommandAppliedIt) {
    EXPECT_FALSE(Exists("win_f5.pas"));
    WriteTaxRateText(host, "0.0825");
    EXPECT_EQ(Read("win_f5.pas"), "0.0825\r\n");
    EXPECT_EQ(ReadStoredTaxRate(host), ParseAmount("0.0825"));

    // The old contents are longer than the new, so bytes left over from them would show up in the
    // comparison. An empty rate is stored as a bare line end.
    Write("win_f5.pas", "0.07\r\nlonger old contents\r\n");
    WriteTaxRateText(host, "");
    EXPECT_EQ(Read("win_f5.pas"), "\r\n");
    EXPECT_FALSE(Exists("spare.pas"));

    // A blank before the number is accepted, one after it is not: " 7" reads as 7 and "7 " as 0. A
    // Ctrl-Z ends the text, so "0.5", Ctrl-Z, "9" reads as 0.5.
    const std::vector<std::pair<std::string, double>> cases = {
        {"0.0825\r\n", 0.0825},
        {"", 0},
        {"\r\n", 0},
        {"abc\r\n", 0},
        {"8.25%\r\n", 0},
        {"0.07\nLF line end\n", 0.07},
        {".07\r\n", 0.07},
        {"7.\r\n", 7},
        {" 7\r\n", 7},
        {"7 \r\n", 0},
        {"1e3\r\n", 1000},
        {"0.5\rlone CR\r", 0.5},
        {"\x1a"
         "0.5\r\n",
         0},
        {"0.5\x1a"
         "9\r\n",
         0.5},
    };
    for (const auto& [file, rate] : cases) {
        Write("win_f5.pas", file);
        EXPECT_EQ(ReadStoredTaxRate(host), test::AmountOf(rate)) << file;
    }

    // Whatever the tax command accepts, a restart reads back as the rate it applied.
    for (const std::string typed : {".07", "5.", " 0.07", "+.5", "7e-2", "0.07 ", "0.0825 x", "   ",
                                    "1e64", "-0.01", "$10"}) {
        // The expected value comes from ParseAmount on the same text, so the two must agree even
        // on texts that are no plain number, such as "0.0825 x" or "$10".
        WriteTaxRateText(host, typed);
        EXPECT_EQ(ReadStoredTaxRate(host), ParseAmount(typed)) << typed;
    }
    // The loop above shows agreement only; this ties the short form to the value of the full one.
    EXPECT_EQ(ParseAmount(".07"), ParseAmount("0.07"));  // what the command applies for ".07"
}

}  // namespace
}  // namespace tw
