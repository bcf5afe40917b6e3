// The program refuses to start against an edition of the library that lacks a function: it
// says which, and ends with a failure status before any window is shown.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

TEST(DemoStart, RefusesAnEditionThatLacksAFunction) {
    // The loader looks in LD_LIBRARY_PATH before the program's own folder.
    const std::string command = std::string("LD_LIBRARY_PATH=") + QVDEMO_LACKING_DIR +
                                " QT_QPA_PLATFORM=offscreen timeout 20 " + QVDEMO_EXE + " 2>&1";
    FILE* program = popen(command.c_str(), "r");
    ASSERT_NE(program, nullptr);
    std::string output;
    std::array<char, 256> chunk;
    while (std::fgets(chunk.data(), chunk.size(), program)) output += chunk.data();
    const int status = pclose(program);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(output.find("lacks the function(s) QV_GetSegPnt"), std::string::npos) << output;
}
