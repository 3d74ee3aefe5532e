// Every committed fuzz input, the seeds and each input that ever crashed a fuzz target, run
// through the same entry points as the fuzz targets, so a fault once found stays fixed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../../fuzz/InvoiceDatabaseTarget.h"
#include "../../fuzz/LogoDecoderTarget.h"
#include "../../fuzz/NumberAndRateTarget.h"
#include "../../fuzz/RecordFilesTarget.h"
#include "support/TempShop.h"

namespace tw::fuzz {
namespace {

std::filesystem::path CorpusOf(const std::string& target) {
    return std::filesystem::path(__FILE__).parent_path() / ".." / ".." / "fuzz" / "corpus" / target;
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Target {
    const char* Name;
    std::string (*Run)(Bytes);
};
void PrintTo(const Target& target, std::ostream* out) {
    *out << target.Name;
}

class FuzzCorpus : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzCorpus, EveryCommittedInputKeepsEveryPromise) {
    const std::filesystem::path corpus = CorpusOf(GetParam().Name);
    ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus << " is missing";
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        if (entry.is_regular_file())
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << corpus << " holds no input";
    for (const std::filesystem::path& file : files) {
        // Each input in a shop of its own, as a fresh start of the program would meet it.
        test::TempShop shop;
        const std::vector<std::uint8_t> bytes = ReadBytes(file);
        EXPECT_EQ(GetParam().Run(bytes), "") << "input " << file.filename();
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus,
                         ::testing::Values(Target{"logo_decoder", RunLogoDecoder},
                                           Target{"record_files", RunRecordFiles},
                                           Target{"invoice_database", RunInvoiceDatabase},
                                           Target{"number_and_rate", RunNumberAndRate}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace tw::fuzz
