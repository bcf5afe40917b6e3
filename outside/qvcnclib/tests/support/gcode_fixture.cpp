/*
 * Drives the library through a whole run for the tests: a program is written to a directory of its
 * own, fed by repeated ReadCurrent calls, and judged by the card's points, status and
 * transactions. Card reads go through the motion library and check their own result codes. Codes
 * takes the transactions it looks at, so successive calls see successive stretches of the run.
 */
#include "gcode_fixture.h"

#include "QVDll.h"
#include "plat/clock.h"
#include "qv720/coord_commands.h"

#include <algorithm>
#include <fstream>
#include <unistd.h>

namespace qvcnctest {

void GCodeTest::SetUp() {
    CardTest::SetUp();
    // Program zero and feed rate outlast a program, so they are reset before each test.
    QVInit();
    card_ = &OpenPci();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::path(::testing::TempDir()) /
           ("qvcnc-" + std::to_string(getpid()) + "-" + info->test_suite_name() + "-" + info->name());
    std::filesystem::create_directories(dir_);
}

void GCodeTest::TearDown() {
    FreeNodes();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
    CardTest::TearDown();
}

std::string GCodeTest::WriteProgram(const std::string& text, const std::string& name) {
    const std::filesystem::path path = dir_ / name;
    // Binary mode keeps the line ends as given, and the temporary stream closes the file before
    // its path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

int16_t GCodeTest::Feed(int calls) {
    // A result of 1 from Feed means that the calls ran out before the program ended.
    int16_t result = 1;
    for (int i = 0; i < calls && result != 0 && result != -1; ++i) result = ReadCurrent(0);
    return result;
}

void GCodeTest::RunToRest() {
    for (int i = 0; i < 100000 && !(CrdStatus() & qv720::kCrdMotionDone); ++i) plat::ManualClock::AdvanceMillis(1);
}

Point GCodeTest::ProfilePoint() {
    Point p{};
    EXPECT_EQ(QV_GetPrfPnt(p.data()), 0);
    return p;
}

uint16_t GCodeTest::CrdStatus() {
    uint16_t status = 0;
    EXPECT_EQ(QV_GetCrdSts(&status), 0);
    return status;
}

std::string GCodeTest::ErrorText() {
    QVCNCErrorInfo info{nullptr, 0};
    GetErrorInfo(&info);
    return info.message ? info.message : "";
}

uint32_t GCodeTest::ErrorLine() {
    QVCNCErrorInfo info{nullptr, 0};
    GetErrorInfo(&info);
    return info.line;
}

std::vector<uint16_t> GCodeTest::Codes(const std::vector<uint16_t>& codes) {
    std::vector<uint16_t> out;
    for (const sim::Transaction& t : Take(*card_))
        if (std::find(codes.begin(), codes.end(), t.code) != codes.end()) out.push_back(t.code);
    return out;
}

}  // namespace qvcnctest
