// Inputs the fuzzer once broke the translator with, replayed through the fuzzer's checks.
#include <filesystem>

#include <gtest/gtest.h>

#include "temp_dir.hpp"
#include "translation_check.hpp"

namespace pathxlat::test {
namespace {

TEST(FuzzRegressions, TranslateCleanly) {
    std::size_t inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(PATHXLAT_FUZZ_REGRESSIONS)) {
        if (!entry.is_regular_file()) continue;
        const std::vector<unsigned char> bytes = readBytes(entry.path());
        EXPECT_EQ(fuzz::checkTranslation(bytes.data(), bytes.size()), "") << entry.path();
        ++inputs;
    }
    EXPECT_GT(inputs, 0u);
}

}  // namespace
}  // namespace pathxlat::test
