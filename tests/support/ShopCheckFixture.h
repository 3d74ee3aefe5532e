// The shop the tests of --check start from, a sound one written byte for byte, and the check
// run on it as the command line runs it; each test puts its faults in. Not a test itself.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "books/ShopCheck.h"
#include "datafiles/NewShop.h"
#include "platform/fake/FakeHost.h"
#include "support/RightJustified.h"
#include "support/TempShop.h"

namespace tw::test {

constexpr auto Right = RightJustified;

inline std::string Item(const std::string& quantity, const std::string& code,
                        const std::string& price, const std::string& total,
                        const std::string& subtotal, const std::string& tax,
                        const std::string& grand, const std::string& end = "") {
    return Right(quantity, 15) + Right(code, 15) + Right("Thing", 55) + Right(price, 15) +
           Right(total, 15) + Right(subtotal, 15) + Right(tax, 15) + Right(grand, 15) +
           Right(end, 5) + "\r\n";
}

// A sound shop: three customers, two products, two invoices posted under 1001 and 1002.
inline std::map<std::string, std::string> GoodShop() {
    return {
        {"win_f1.pas",
         "A100\r\nHarbor Hardware\r\n12\r\n17 Dock St\r\nPort Alden\r\n"
         "B200\r\nMaple Leaf\r\n\r\n220 Main St\r\nRiverton\r\n"
         "C300\r\nCorner Shop\r\n\r\n1 Square\r\nRiverton\r\n"},
        {"win_f2.pas", "1003\r\n"},
        {"win_f3.pas", "HAM\r\nHammer\r\n12.50\r\nYES\r\nROPE\r\nRope\r\n0.40\r\nNO\r\n"},
        {"win_f4.pas", ""},
        {"win_f5.pas", "0.0825\r\n"},
        // Lines 1-7: invoice 1001; lines 8-13: invoice 1002.
        {"win_f6.pas", "*1001\r\nA100\r\n03/05/94\r\n03/01/94\r\nPO-1\r\n" +
                           Item("2", "HAM", "12.50", "25.00", "25.40", "2.06", "$ 27.46") +
                           Item("1", "ROPE", "0.40", "0.40", "25.40", "0.00", "$ 27.46", "END") +
                           "*1002\r\nB200\r\n03/06/94\r\n03/06/94\r\n\r\n" +
                           Item("3", "ROPE", "0.40", "1.20", "1.20", "0.00", "$ 1.20", "END")},
        {"mylogo.bmp", std::string(NewShopContents(LogoFileName))},
    };
}

struct CheckRun {
    int Code = -1;
    std::string Out;
};

inline CheckRun RunCheck() {
    fake::FakeHost host;
    std::ostringstream out;
    CheckRun run;
    run.Code = RunShopCheck(host, "shop", out);
    run.Out = out.str();
    return run;
}

class ShopCheck : public ::testing::Test {
protected:
    TempShop shop;
    // Names may lead into a folder of the shop ("archive/1001.pdf"), which is made.
    void WriteShop(const std::map<std::string, std::string>& files) {
        for (const auto& [name, bytes] : files) {
            if (const auto folder = std::filesystem::path(name).parent_path(); !folder.empty())
                std::filesystem::create_directories(folder);
            TempShop::WriteFile(name, bytes);
        }
    }
};

inline const std::string Customers = GoodShop()["win_f1.pas"];
inline const std::string Products = GoodShop()["win_f3.pas"];
inline const std::string Database = GoodShop()["win_f6.pas"];
inline const std::string Invoice1001 = Database.substr(0, Database.find("*1002"));
inline const std::string Invoice1002 = Database.substr(Database.find("*1002"));

inline std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

// `text` with each CR LF made `end`.
inline std::string LineEnds(std::string text, const std::string& end) {
    for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += end.size())
        text.replace(at, 2, end);
    return text;
}

}  // namespace tw::test
