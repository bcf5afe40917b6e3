// The program itself, started as a user starts it, with no LD_LIBRARY_PATH: it loads the
// trajectory edition that lies beside it and comes up; beside an edition that lacks a function
// it says which, and ends with a failure status before any window is shown.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// The program on the offscreen platform, in an environment without LD_LIBRARY_PATH.
std::string Command(const std::string& exe) { return "env -u LD_LIBRARY_PATH QT_QPA_PLATFORM=offscreen " + exe; }

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(DemoStart, LoadsTheEditionBesideItAndComesUp) {
    for (const char* exe : {QVDEMO_EXE, QVDEMO_ZH_EXE}) {
        SCOPED_TRACE(exe);
        const std::string output = testing::TempDir() + "qvdemo-start-" + std::to_string(getpid()) + ".txt";
        const std::string command = "exec " + Command(exe) + " >" + output + " 2>&1";
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // Up: past the binding, the application has loaded its platform plugin.
        const std::string maps = "/proc/" + std::to_string(pid) + "/maps";
        const std::string edition = std::string(QVDEMO_DIR) + "/libQVDllTraj.so";
        bool up = false, ended = false;
        int status = 0;
        for (auto deadline = std::chrono::steady_clock::now() + 60s; std::chrono::steady_clock::now() < deadline;
             std::this_thread::sleep_for(20ms)) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                ended = true;
                break;
            }
            const std::string mapped = ReadAll(maps);
            if (mapped.find("libqoffscreen") != std::string::npos) {
                up = true;
                EXPECT_NE(mapped.find(edition), std::string::npos) << "the edition beside the program";
                break;
            }
        }
        if (!ended) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        EXPECT_TRUE(up) << ReadAll(output);
        std::remove(output.c_str());
    }
}

TEST(DemoStart, RefusesAnEditionThatLacksAFunction) {
    // This copy of the program lies beside an edition built without QV_GetSegPnt.
    FILE* program = popen(("timeout 20 " + Command(QVDEMO_BESIDE_LACKING_EXE) + " 2>&1").c_str(), "r");
    ASSERT_NE(program, nullptr);
    std::string output;
    std::array<char, 256> chunk;
    while (std::fgets(chunk.data(), chunk.size(), program)) output += chunk.data();
    const int status = pclose(program);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(output.find("lacks the function(s) QV_GetSegPnt"), std::string::npos) << output;
}

}  // namespace
