// What the tests of a shop folder named at start share: the fixture that starts the program in a
// folder of its own, the folder's entries, the seven files of a shop, the new-shop question and
// an opening of the folder as a start makes it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "app/ShopFolder.h"
#include "datafiles/ShopLock.h"
#include "platform/fake/FakeHost.h"
#include "support/TempShop.h"

namespace tw::test {

inline std::set<std::string> Entries(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

inline const std::set<std::string> SevenFiles = {"win_f1.pas", "win_f2.pas", "win_f3.pas",
                                                 "win_f4.pas", "win_f5.pas", "win_f6.pas",
                                                 "mylogo.bmp"};

inline std::string Question(const std::filesystem::path& folder, const char* state) {
    return "The folder\r" + folder.string() + "\r" + state + "\r\rStart a new, empty shop there?";
}

// Opens the folder as a start does; the lock goes with the call.
inline bool Open(fake::FakeHost& host, const std::string& given) {
    ShopLock lock;
    return OpenShopFolder(host, given, lock) == ShopOpening::Opened;
}

class ShopFolderTest : public ::testing::Test {
protected:
    TempShop start_;  // the folder the program is started in
};

}  // namespace tw::test
