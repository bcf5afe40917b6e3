// The shared block lives exactly as long as some process uses the library: values set in one
// process are seen in another, handles are not, and a process that comes after all users
// have ended starts from the initial values.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef QV_STATE_PROBE
#error "QV_STATE_PROBE names the probe program"
#endif

namespace {

// A running probe with a pipe to its standard input and one from its standard output.
class Probe {
public:
    explicit Probe(const std::string& steps) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) std::abort();
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            close(in[1]);
            close(out[0]);
            std::string command = std::string("exec ") + QV_STATE_PROBE + " " + steps;
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        toChild_ = fdopen(in[1], "w");
        fromChild_ = fdopen(out[0], "r");
    }
    std::string ReadLine() {
        char line[256] = {};
        if (!std::fgets(line, sizeof line, fromChild_)) return {};
        std::string s(line);
        if (!s.empty() && s.back() == '\n') s.pop_back();
        return s;
    }
    int Finish() {
        std::fputs("\n", toChild_);
        std::fclose(toChild_);
        int status = 0;
        waitpid(pid_, &status, 0);
        std::fclose(fromChild_);
        return status;
    }

private:
    pid_t pid_ = -1;
    FILE* toChild_ = nullptr;
    FILE* fromChild_ = nullptr;
};

TEST(SharedState, IsSharedWhileUsedAndStartsAgainWhenNoProcessUsesIt) {
    signal(SIGPIPE, SIG_IGN);  // a probe that never reads its input may be gone already
    std::string name = "qvdll-sharetest-" + std::to_string(getpid());
    setenv("QVDLL_SHM_NAME", name.c_str(), 1);

    Probe first("open card 5 dry 1 ready");
    EXPECT_EQ(first.ReadLine(), "open=0");
    EXPECT_EQ(first.ReadLine(), "ready");

    // The second process sees the card and the flag, but not the first one's handle: with
    // the flag cleared, its command has no open device to go to.
    Probe second("print dry 0 card 0 send print");
    EXPECT_EQ(second.ReadLine(), "card=5 dry=1 axis=1 shadow=ffff");
    EXPECT_EQ(second.ReadLine(), "send=-1");
    EXPECT_EQ(second.ReadLine(), "card=0 dry=0 axis=1 shadow=ffff");
    EXPECT_EQ(second.Finish(), 0);

    Probe third("card 9 dry 1 print");
    EXPECT_EQ(third.ReadLine(), "card=9 dry=1 axis=1 shadow=ffff");
    EXPECT_EQ(third.Finish(), 0);
    EXPECT_EQ(first.Finish(), 0);

    Probe fresh("print");
    EXPECT_EQ(fresh.ReadLine(), "card=0 dry=0 axis=1 shadow=ffff");
    EXPECT_EQ(fresh.Finish(), 0);

    std::string base = "/" + name;
    shm_unlink(base.c_str());
    shm_unlink((base + ".init").c_str());
    shm_unlink((base + ".users").c_str());
}

} // namespace
