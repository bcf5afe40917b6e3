// The shared block lives exactly as long as some process uses the library: values set in one
// process are seen in another, handles are not, and a process that comes after all users
// have ended starts from the initial values. Its objects are its user's alone: objects that
// another user could have made or can open are not used, a block whose pages a full /dev/shm
// cannot give is not used either, and a process that holds the block past the time limit makes
// a call fail, not wait.
#include <gtest/gtest.h>

#include "full_shared_memory.h"
#include "shared_state.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <vector>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef QV_STATE_PROBE
#error "QV_STATE_PROBE names the probe program"
#endif

namespace {

// A running probe with a pipe to its standard input and one from its standard output and error.
class Probe {
public:
    explicit Probe(const std::string& steps) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) std::abort();
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            dup2(out[1], 2);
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
    // Lets a probe waiting after "ready" go on.
    void Continue() {
        std::fputs("\n", toChild_);
        std::fflush(toChild_);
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

// The block's name for this test program, set for the probes it starts; the objects go with it.
class SharedObjects : public ::testing::Test {
protected:
    void SetUp() override {
        signal(SIGPIPE, SIG_IGN);  // a probe that never reads its input may be gone already
        name_ = "qvdll-sharetest-" + std::to_string(getpid());
        setenv("QVDLL_SHM_NAME", name_.c_str(), 1);
        Unlink();
    }
    void TearDown() override { Unlink(); }
    std::string Object(const char* suffix) const { return "/" + name_ + suffix; }
    void Unlink() const {
        for (const char* suffix : {"", ".init", ".users"}) shm_unlink(Object(suffix).c_str());
    }

    std::string name_;
};

TEST_F(SharedObjects, AreCreatedForTheirUserAlone) {
    Probe probe("card 3 print");
    EXPECT_EQ(probe.ReadLine(), "card=3 dry=0 axis=1 shadow=ffff");
    for (const char* suffix : {"", ".init", ".users"}) {
        struct stat st {};
        ASSERT_EQ(stat(("/dev/shm" + Object(suffix)).c_str(), &st), 0) << suffix;
        EXPECT_EQ(st.st_mode & 07777, 0600u) << suffix;
        EXPECT_EQ(st.st_uid, geteuid()) << suffix;
    }
    EXPECT_EQ(probe.Finish(), 0);
}

// Objects made first by someone else, set up to make every call a dry run on card 5: the
// process keeps its state to itself, its commands reach its card, and it says why once.
TEST_F(SharedObjects, ThatOthersCouldHaveMadeAreNotUsed) {
    struct Case {
        const char* name;
        mode_t mode;
        uid_t owner;
        const char* why;
    };
    std::vector<Case> cases = {{"OpenToOthers", 0666, geteuid(), "is open to other users"},
                               {"GroupWritable", 0660, geteuid(), "is open to other users"}};
    if (geteuid() == 0) cases.push_back({"OfAnotherUser", 0600, 1, "belongs to another user"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Unlink();
        int fd = shm_open(Object("").c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(ftruncate(fd, sizeof(qv::QV_DLL_S)), 0);
        qv::QV_DLL_S planted;
        qv::InitSharedState(planted);
        planted.dryRun = 1;
        planted.currentCard = 5;
        ASSERT_EQ(pwrite(fd, &planted, sizeof planted, 0), ssize_t(sizeof planted));
        ASSERT_EQ(fchmod(fd, c.mode), 0);
        ASSERT_EQ(fchown(fd, c.owner, c.owner), 0);
        close(fd);

        Probe probe("print open send print");
        const std::string why = probe.ReadLine();
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        EXPECT_EQ(probe.ReadLine(), "card=0 dry=0 axis=1 shadow=ffff");
        EXPECT_EQ(probe.ReadLine(), "open=0");
        EXPECT_EQ(probe.ReadLine(), "send=0");
        EXPECT_EQ(probe.ReadLine(), "card=0 dry=0 axis=1 shadow=ffff");
        EXPECT_EQ(probe.ReadLine(), "") << "said once";
        EXPECT_EQ(probe.Finish(), 0);
    }
}

// Another local user can fill /dev/shm: the block is then made but its pages cannot be had.
// The process keeps its state to itself and says why once, instead of dying at its first write.
TEST(SharedStateOnAFullDevShm, IsKeptToTheProcessAndTheCallsWork) {
    const auto run = qvtesting::RunWithFullSharedMemory({QV_STATE_PROBE, "print", "open", "send", "card", "3", "print"},
                                                        {"QVDLL_SHM_NAME=qvdll-fullshm"});
    if (!run) GTEST_SKIP() << "this machine gives the test no /dev/shm of its own";
    EXPECT_TRUE(WIFEXITED(run->status) && WEXITSTATUS(run->status) == 0) << "status " << run->status;
    EXPECT_EQ(run->output,
              "qvdll: shared state not used, /qvdll-fullshm: No space left on device; this process "
              "keeps its state to itself\n"
              "card=0 dry=0 axis=1 shadow=ffff\nopen=0\nsend=0\ncard=3 dry=0 axis=1 shadow=ffff\n");
}

// A process that holds the init lock (stopped in a debugger, say) delays a first call by the
// time limit, which then fails; the next call, once the lock is free, attaches.
TEST_F(SharedObjects, AnInitLockHeldPastTheLimitFailsTheCall) {
    int lock = shm_open(Object(".init").c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(flock(lock, LOCK_EX), 0);
    const auto start = std::chrono::steady_clock::now();
    Probe probe("card 4 open ready card 4 print");
    EXPECT_EQ(probe.ReadLine(), "open=-1");
    EXPECT_EQ(probe.ReadLine(), "ready");
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, 2 * qv::kInitLockWait);
    EXPECT_LT(waited, 2 * qv::kInitLockWait + std::chrono::seconds(5));
    ASSERT_EQ(flock(lock, LOCK_UN), 0);
    close(lock);
    probe.Continue();
    EXPECT_EQ(probe.ReadLine(), "card=4 dry=0 axis=1 shadow=ffff");
    EXPECT_EQ(probe.Finish(), 0);
}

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

}  // namespace
