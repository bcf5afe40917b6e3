// The QVCmd program itself: started on the offscreen platform against the simulated card, it
// comes up, sets the card up, and on SIGTERM closes as its window would, writing its start
// options and resetting the card.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Polls until the condition holds or the deadline passes (the program runs on real time).
template <typename Condition>
bool WaitFor(Condition condition, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

class SmokeTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("qvcmd-smoke-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // A copy of the program, so that the settings file it writes beside itself is ours.
        fs::copy_file(QVCMD_EXE, dir / "QVCmd");
    }
    void TearDown() override { fs::remove_all(dir); }

    pid_t Launch() {
        const std::string libraries = fs::path(QVCMD_EXE).parent_path().string();
        const std::string log = (dir / "sim.log").string();
        const pid_t pid = fork();
        if (pid == 0) {
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
            setenv("LD_LIBRARY_PATH", libraries.c_str(), 1);
            setenv("QV720_SIM", "isa:0x300", 1);
            setenv("QV720_SIM_LOG", log.c_str(), 1);
            // QVDLL_SHM_NAME comes from this process: a block of its own, removed at its end.
            const std::string program = (dir / "QVCmd").string();
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        return pid;
    }

    // Sends SIGTERM and expects the program to end by itself with status 0.
    static void ExpectCleanEndOnSigterm(pid_t pid) {
        kill(pid, SIGTERM);
        int status = 0;
        const bool ended = WaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 60s);
        if (!ended) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        ASSERT_TRUE(ended);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }

    fs::path dir;
};

TEST_F(SmokeTest, ComesUpAgainstTheSimulatedCardAndClosesCleanlyOnSigterm) {
    const pid_t pid = Launch();
    ASSERT_GT(pid, 0);
    // Up: the status check of the four axes has read every status word.
    const bool up = WaitFor([&] { return Count(ReadAll(dir / "sim.log"), "code=0x00c5") >= 4; }, 60s);
    EXPECT_TRUE(up);
    const size_t resetsBefore = Count(ReadAll(dir / "sim.log"), "code=0x0001");
    ASSERT_NO_FATAL_FAILURE(ExpectCleanEndOnSigterm(pid));
    EXPECT_GT(Count(ReadAll(dir / "sim.log"), "code=0x0001"), resetsBefore) << "the card was reset at the end";
    const std::string ini = ReadAll(dir / "QVCmd.ini");
    for (const char* key : {"[START OPTION]", "DlgStart=0", "NewDocument=0", "Compiler select=1"})
        EXPECT_NE(ini.find(key), std::string::npos) << key;
}

TEST_F(SmokeTest, ClosesCleanlyOnSigtermWithTheXYTableWindowOpen) {
    std::ofstream(dir / "QVCmd.ini") << "[START OPTION]\nDlgStart=4\n";
    const pid_t pid = Launch();
    ASSERT_GT(pid, 0);
    // Open: the table's axes mapped by the window's set-up.
    const bool open = WaitFor([&] { return Count(ReadAll(dir / "sim.log"), "code=0x0080") >= 2; }, 60s);
    EXPECT_TRUE(open);
    ASSERT_NO_FATAL_FAILURE(ExpectCleanEndOnSigterm(pid));
    EXPECT_NE(ReadAll(dir / "QVCmd.ini").find("DlgStart=4"), std::string::npos);
}

}  // namespace
