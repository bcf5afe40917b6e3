// The profile fuzzer's checks on every input it keeps: the seeds and the inputs that once failed.
#include "profile_check.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

namespace {

TEST(ProfileFuzzInputs, PassTheFuzzersChecks) {
    qvtest::ForEachKeptInput(PROFILE_FUZZ_INPUTS, [](const auto& path, const std::string& bytes) {
        EXPECT_EQ(profile_fuzz::CheckProfileText(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), "")
            << path;
    });
}

}  // namespace
