// A fresh, empty shop directory for one test: made under the system's temporary directory,
// made the working directory while the fixture lives, removed afterwards with the previous
// working directory restored. Files are written and read byte for byte (no line-end changes).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

namespace tw::test {

class TempShop {
public:
    TempShop() {
        previous_ = std::filesystem::current_path();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tallywick-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "could not make a temporary shop directory";
            return;
        }
        dir_ = pattern;
        std::filesystem::current_path(dir_);
    }

    ~TempShop() {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
        if (!dir_.empty()) {
            // Tests may leave read-only or odd entries behind; give write access back first.
            for (auto it = std::filesystem::recursive_directory_iterator(dir_, ignored);
                 it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ignored);
            }
            std::filesystem::permissions(dir_, std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
            std::filesystem::remove_all(dir_, ignored);
        }
    }

    TempShop(const TempShop&) = delete;
    TempShop& operator=(const TempShop&) = delete;

    const std::filesystem::path& Dir() const { return dir_; }

    static void WriteFile(const std::string& name, std::string_view bytes) {
        std::ofstream out(name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out)
            ADD_FAILURE() << "could not write fixture file " << name;
    }

    static std::string ReadFile(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        if (!in) {
            ADD_FAILURE() << "could not read file " << name;
            return {};
        }
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static bool Exists(const std::string& name) {
        std::error_code ignored;
        return std::filesystem::symlink_status(name, ignored).type() !=
               std::filesystem::file_type::not_found;
    }

private:
    std::filesystem::path previous_;
    std::filesystem::path dir_;
};

}  // namespace tw::test
