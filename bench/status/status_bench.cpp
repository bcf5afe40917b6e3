// The status displays with nothing changing on the card.
//
// The cost of one tick, in paired rounds against the card reads the same tick makes (its
// floor: what is left when nothing on the screen needs to change): the workbench's status
// frame with its axis page shown, and the demo's status page with the card open.
//
// The idle load of the programs themselves: QVCmd and qvdemo, started from beside this program
// on the offscreen platform, against a plain Qt main window (this program with --plain-window),
// all three left alone while they settle and then measured together over windows of a few
// seconds each: the share of a core each uses, from the kernel's count of the time its threads
// ran, and how often its threads woke up.
//
//   bench_status [--rounds=N] [--seconds=S]      everything (S: one idle window, default 3)
//   bench_status --tick [--rounds=N]              the workbench's tick alone
//   bench_status --plain-window
// The demo's tick is measured by bench_status_demo, a program of its own: the two editions
// of the motion library export the same names, and one process must not hold both.
#include "paired.h"

#include "status_tick.h"

#include "QVDll.h"
#include "common/Forms.h"
#include "shell/Edition.h"
#include "shell/QtDialogs.h"
#include "shell/UnitMain.h"
#include "status/FrmSts.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

int WorkbenchTick(int rounds) {
    InstallEdition(qvcmd::Edition::English);
    QTemporaryDir dir;  // no settings: the program's defaults
    QtDialogs dialogs;
    WorkbenchApp app(qvcmd::Edition::English, dialogs, dir.path().toStdString());
    app.CreateForms();
    TMainForm& main = *app.forms.MainForm;
    main.show();
    main.StartTimerTimer();  // the start-up step: the card set up, the status timer on
    TStatusFrm& frame = *main.StatusFrm1();
    frame.Timer1.stop();
    Settle(200);
    main.StatusFrm1Timer1Timer();  // the first tick colours every lamp

    const int16_t current = int16_t(app.wb.Card().CurrentAxis);
    const bench::Paired times = bench::RunPaired(
        rounds, 0.3,
        [&](std::size_t n) {
            std::array<uint16_t, 4> words{};
            std::array<int32_t, 4> positions{};
            for (std::size_t i = 0; i < n; ++i) {
                for (int16_t axis : {2, 3, 4, 1}) {
                    QV_Axis(axis);
                    QV_GetSts(&words[size_t(axis - 1)]);
                    QV_GetMode(&words[size_t(axis - 1)]);
                }
                for (int16_t axis = 1; axis <= 4; ++axis) {
                    QV_Axis(axis);
                    QV_GetAtlPos(&positions[size_t(axis - 1)]);
                }
                QV_Axis(current);
            }
        },
        [&](std::size_t n) {
            for (std::size_t i = 0; i < n; ++i) main.StatusFrm1Timer1Timer();
        },
        kTickSlices);
    bench::Heading("QVCmd: one status tick (axis page) with nothing changing");
    bench::PairedRows("the tick's card reads alone", "TStatusFrm::Timer1Timer", times, 1e6, "us/tick");
    bench::Goal("a tick that changes nothing on screen costs under 50 us", times.Subject().median < kTickGoalSeconds);
    return 0;
}

int PlainWindow() {
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("idle")));
    window.show();
    return QApplication::exec();
}

// A program started for the idle measurement.
struct Child {
    std::string name;
    pid_t pid = -1;
    std::vector<double> load;        // share of a core, per window
    std::vector<double> wakeups;     // per second, per window
};

// CPU seconds and context switches so far of each thread of a process, by thread id.
using Usage = std::map<std::string, std::pair<double, double>>;
Usage UsageOf(pid_t pid) {
    Usage usage;
    std::error_code error;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        double ns = 0, switches = 0;
        if (!(schedstat >> ns)) continue;  // ended meanwhile
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                switches += std::atof(line.c_str() + line.find(':') + 1);
        usage[task.path().filename().string()] = {ns * 1e-9, switches};
    }
    return usage;
}

// What the threads used between two readings: a thread that started meanwhile counts whole, one
// that ended is no longer there to read (its last part is lost; threads rarely end while idle).
std::pair<double, double> Between(const Usage& before, const Usage& after) {
    double cpu = 0, switches = 0;
    for (const auto& [thread, now] : after) {
        const auto then = before.find(thread);
        cpu += now.first - (then == before.end() ? 0 : then->second.first);
        switches += now.second - (then == before.end() ? 0 : then->second.second);
    }
    return {cpu, switches};
}

pid_t Start(const fs::path& program, const std::vector<std::string>& args, const fs::path& dir) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    if (chdir(dir.c_str()) != 0) _exit(127);
    // Each program gets a shared block of its own, so that none sees another's card.
    const std::string own = "/qvbench-" + std::to_string(getpid());
    setenv("QVDLL_SHM_NAME", own.c_str(), 1);
    setenv("QVDLLTRAJ_SHM_NAME", (own + "-traj").c_str(), 1);
    freopen("/dev/null", "w", stdout);
    freopen("/dev/null", "w", stderr);
    execv(program.c_str(), argv.data());
    _exit(127);
}

void Stop(pid_t pid) {
    kill(pid, SIGTERM);
    for (int waited = 0; waited < 50; ++waited) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

int Idle(const fs::path& self, int rounds, double seconds) {
    const fs::path bin = self.parent_path();
    std::string pattern = (fs::temp_directory_path() / "bench-status-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    const fs::path dir = pattern;
    std::vector<Child> children = {{"plain Qt main window"}, {"QVCmd"}, {"qvdemo"}};
    children[0].pid = Start(self, {"--plain-window"}, dir);
    children[1].pid = Start(bin / "QVCmd", {}, dir);
    children[2].pid = Start(bin / "qvdemo", {}, dir);
    // The workbench's start-up step and the clip on its status pages (about seven seconds)
    // come first; idle is what follows.
    std::this_thread::sleep_for(std::chrono::seconds(9));
    bool alive = true;
    for (int round = 0; round < rounds && alive; ++round) {
        std::vector<Usage> before;
        for (const Child& child : children) before.push_back(UsageOf(child.pid));
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        for (size_t i = 0; i < children.size(); ++i) {
            const Usage after = UsageOf(children[i].pid);
            if (after.empty()) alive = false;  // ended: nothing left to read
            const auto [cpu, switches] = Between(before[i], after);
            children[i].load.push_back(cpu / seconds);
            children[i].wakeups.push_back(switches / seconds);
        }
    }
    for (const Child& child : children) Stop(child.pid);
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    if (!alive) {
        std::printf("\nbench_status: a program ended during the idle measurement\n");
        return 1;
    }

    bench::Heading("idle programs, offscreen, measured together over " + std::to_string(rounds) + " windows of " +
                   std::to_string(seconds).substr(0, 4) + " s");
    for (const Child& child : children) {
        bench::Row(child.name + ": share of a core", bench::SpreadOf(child.load), 100, "%");
        bench::Row(child.name + ": wake-ups", bench::SpreadOf(child.wakeups), 1, "per s");
    }
    const double workbench = bench::SpreadOf(children[1].load).median, demo = bench::SpreadOf(children[2].load).median;
    bench::Goal("QVCmd idle under 0.5 % of a core", workbench < 0.005);
    bench::Goal("qvdemo idle (Axis Status page) under 1 % of a core", demo < 0.01);
    return 0;
}

// Runs the program with the arguments, its output going to ours.
int RunProgram(const fs::path& program, const std::vector<std::string>& args) {
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QuietQt();
    const bench::Options options = bench::ParseOptions(argc, argv);
    double seconds = 3;
    bool tick = false, plain = false;
    for (const std::string& arg : options.rest) {
        if (arg == "--tick") tick = true;
        else if (arg.rfind("--seconds=", 0) == 0) seconds = std::max(0.5, std::atof(arg.c_str() + 10));
        else if (arg == "--plain-window") plain = true;
        else {
            std::fprintf(stderr, "usage: bench_status [--rounds=N] [--seconds=S] [--tick] [--plain-window]\n");
            return 2;
        }
    }
    if (plain || tick) {
        QApplication application(argc, argv);
        return plain ? PlainWindow() : WorkbenchTick(options.rounds);
    }
    const fs::path self = fs::read_symlink("/proc/self/exe");
    const std::string rounds = "--rounds=" + std::to_string(options.rounds);
    std::printf("bench_status: %d paired rounds per tick figure\n", options.rounds);
    int result = RunProgram(self, {"--tick", rounds});
    result |= RunProgram(self.parent_path() / "bench_status_demo", {rounds});
    result |= Idle(self, options.rounds, seconds);
    return result;
}
