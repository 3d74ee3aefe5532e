// The README's two tables of the stop "Runtime error N at SSSS:OOOO." against the code: every
// step code the table of steps names is one a file step has, and every file step's code is in
// a row; every number the table of numbers gives a row is one the program reports in place of
// the system's, and every such number has its row.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "datafiles/RuntimeErrorStop.h"
#include "platform/PosixFiles.h"

namespace tw {
namespace {

using Code = std::pair<unsigned, unsigned>;  // the kind of step and the step

std::string CodeText(Code code) {
    char text[16];
    std::snprintf(text, sizeof text, "%04X:%04X", code.first, code.second);
    return text;
}

std::vector<std::string> ReadmeLines() {
    std::ifstream file(TW_README);
    EXPECT_TRUE(file) << "cannot read " << TW_README;
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

// The codes of every file step, from the one table the stop reads them from.
std::set<Code> StepCodes() {
    std::set<Code> codes;
    for (unsigned step = 0; step <= 0xFF; ++step) {
        const auto [kind, place] = CodeOfFileStep(static_cast<FileStep>(step));
        if (kind != 0xFFFF)
            codes.insert({kind, place});
    }
    return codes;
}

// A row of the table of steps: one code, or the codes from the first to the last.
struct StepRow {
    std::string Text;
    Code First;
    Code Last;
};

std::vector<StepRow> StepRows() {
    const std::regex row(
        R"(^\| `([0-9A-F]{4}):([0-9A-F]{4})`( to `([0-9A-F]{4}):([0-9A-F]{4})`)? \|)");
    std::vector<StepRow> rows;
    for (const std::string& line : ReadmeLines()) {
        std::smatch match;
        if (!std::regex_search(line, match, row))
            continue;
        const auto number = [&](int group) {
            return static_cast<unsigned>(std::stoul(match[group].str(), nullptr, 16));
        };
        const Code first{number(1), number(2)};
        rows.push_back({line, first, match[3].matched ? Code{number(4), number(5)} : first});
    }
    return rows;
}

TEST(ReadmeErrorTable, NamesEveryStepCodeAndNoOther) {
    const std::set<Code> codes = StepCodes();
    const std::vector<StepRow> rows = StepRows();
    ASSERT_FALSE(codes.empty());
    ASSERT_FALSE(rows.empty()) << "no table of step codes in the README";
    std::set<Code> named;
    for (const StepRow& row : rows) {
        EXPECT_TRUE(codes.contains(row.First))
            << CodeText(row.First) << " is no step's code: " << row.Text;
        EXPECT_TRUE(codes.contains(row.Last))
            << CodeText(row.Last) << " is no step's code: " << row.Text;
        EXPECT_EQ(row.First.first, row.Last.first) << "a row of two kinds of step: " << row.Text;
        EXPECT_LE(row.First, row.Last) << row.Text;
        for (const Code& code : codes) {
            if (row.First <= code && code <= row.Last) {
                EXPECT_TRUE(named.insert(code).second) << CodeText(code) << " has two rows";
            }
        }
    }
    for (const Code& code : codes)
        EXPECT_TRUE(named.contains(code)) << "the README names no step " << CodeText(code);
}

TEST(ReadmeErrorTable, GivesEveryNumberOfTheProgramsOwnARow) {
    // The numbers the stop can show, and among them those that stand in for other errors of
    // the system, and the program's own.
    const int notRegular = ErrorNumberOf(SystemError::NotRegular());
    std::set<int> shown = {notRegular};
    std::set<int> own = {notRegular};
    for (int error = 1; error < 4096; ++error) {
        shown.insert(ErrorNumberFromErrno(error));
        if (ErrorNumberFromErrno(error) != error)
            own.insert(ErrorNumberFromErrno(error));
    }
    const std::regex row(R"(^\| ([0-9]+|other) \|)");
    std::set<int> listed;
    bool other = false;
    for (const std::string& line : ReadmeLines()) {
        std::smatch match;
        if (!std::regex_search(line, match, row))
            continue;
        if (match[1] == "other") {
            other = true;
            continue;
        }
        const int number = std::stoi(match[1].str());
        EXPECT_TRUE(listed.insert(number).second) << "two rows: " << line;
        EXPECT_TRUE(shown.contains(number)) << "no stop shows " << number << ": " << line;
    }
    for (const int number : own)
        EXPECT_TRUE(listed.contains(number)) << "the README gives " << number << " no row";
    EXPECT_TRUE(other) << "no row for the system's own numbers";
}

}  // namespace
}  // namespace tw
