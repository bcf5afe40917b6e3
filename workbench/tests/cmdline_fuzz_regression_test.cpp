// The interpreter fuzzer's checks on every input it keeps: the seeds and the inputs that once
// failed, run against a dry-run card as the fuzzer runs them.
#include "card_session.h"
#include "cmdline_check.h"
#include "scratch_dir.h"

#include "QVDll.h"

namespace {

class CmdlineFuzzInputs : public qvtest::CardSession {};

TEST_F(CmdlineFuzzInputs, PassTheFuzzersChecks) {
    ChangeFlag(1);
    qvtest::ForEachKeptInput(CMDLINE_FUZZ_INPUTS, [](const auto& path, const std::string& bytes) {
        EXPECT_EQ(cmdline_fuzz::CheckCommandLine(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), "")
            << path;
    });
    ChangeFlag(0);
}

}  // namespace
