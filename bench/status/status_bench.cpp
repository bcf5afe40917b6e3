// The status displays with nothing changing on the card.
//
// The cost of one tick, in paired rounds against the card reads the same tick makes (its
// floor: what is left when nothing on the screen needs to change): the workbench's status
// frame with its axis page shown, and the demo's status page with the card open.
//
// The idle load of the programs themselves: QVCmd and qvdemo, started from beside this program
// on the offscreen platform, each against its floor, an empty Qt main window whose timers wake
// it as the program's own timers wake the program (this program with --plain-window): for
// QVCmd its status tick's 30 ms and its status bar clock's 1 s, for qvdemo its status tick's
// 50 ms. All four are left alone while they settle and then measured together over windows of
// a few seconds each (the rounds): the share of a core each uses, from the kernel's count of
// the time its threads ran, and how often its threads woke up.
//
//   bench_status [--rounds=N] [--seconds=S]      everything (S: one idle window, default 3)
//   bench_status --tick [--rounds=N]              the workbench's tick alone
//   bench_status --plain-window=MS[,MS...]        an empty window with timers of these intervals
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
#include <charconv>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <string_view>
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

// The floor of an idle program: its timers fire and do nothing.
int PlainWindow(const std::vector<int>& intervals) {
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("idle")));
    std::vector<std::unique_ptr<QTimer>> timers;
    for (int ms : intervals) {
        QTimer& timer = *timers.emplace_back(std::make_unique<QTimer>());
        QObject::connect(&timer, &QTimer::timeout, [] {});
        timer.start(ms);
    }
    window.show();
    return QApplication::exec();
}

// "30,1000": intervals in milliseconds; none when the list is not one.
std::vector<int> IntervalsOf(std::string_view list) {
    std::vector<int> intervals;
    while (!list.empty()) {
        int ms = 0;
        const auto [end, error] = std::from_chars(list.data(), list.data() + list.size(), ms);
        if (error != std::errc() || ms <= 0 || (end != list.data() + list.size() && *end != ',')) return {};
        intervals.push_back(ms);
        list.remove_prefix(std::min(list.size(), size_t(end - list.data()) + 1));
    }
    return intervals;
}

// The timers of the programs, as their floors run them.
constexpr char kWorkbenchTimers[] = "30,1000";
constexpr char kDemoTimers[] = "50";
// The goal: an idle program costs at most this many times its floor.
constexpr double kIdleGoalRatio = 1.5;

// A program started for the idle measurement.
struct Child {
    std::string name;
    pid_t pid = -1;
    std::vector<double> load;     // share of a core, per window
    std::vector<double> wakeups;  // per second, per window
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
    // Each program with its floor. The programs use this process's shared blocks, which it
    // removes when it ends.
    std::vector<Child> children = {{"empty window, 30 ms and 1 s timers"},
                                   {"QVCmd"},
                                   {"empty window, 50 ms timer"},
                                   {"qvdemo (Axis Status page)"}};
    children[0].pid = Start(self, {std::string("--plain-window=") + kWorkbenchTimers}, dir);
    children[1].pid = Start(bin / "QVCmd", {}, dir);
    children[2].pid = Start(self, {std::string("--plain-window=") + kDemoTimers}, dir);
    children[3].pid = Start(bin / "qvdemo", {}, dir);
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

    bench::Heading("idle programs beside their floors, offscreen, measured together over " + std::to_string(rounds) +
                   " windows of " + std::to_string(seconds).substr(0, 4) + " s");
    for (size_t i = 0; i < children.size(); i += 2) {
        const Child& floor = children[i];
        const Child& program = children[i + 1];
        bench::Paired load;
        load.floor = floor.load;
        load.subject = program.load;
        bench::PairedRows(floor.name, program.name, load, 100, "% of a core");
        bench::Row("wake-ups: " + floor.name, bench::SpreadOf(floor.wakeups), 1, "per s");
        bench::Row("wake-ups: " + program.name, bench::SpreadOf(program.wakeups), 1, "per s");
        char goal[96];
        std::snprintf(goal, sizeof goal, "%s idle within %.1fx of its floor", program.name.c_str(), kIdleGoalRatio);
        bench::Goal(goal, load.Ratio().median <= kIdleGoalRatio);
    }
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

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QuietQt();
    const bench::Options options = bench::ParseOptions(argc, argv);
    double seconds = 3;
    bool tick = false, plain = false;
    std::vector<int> intervals;
    for (const std::string& arg : options.rest) {
        if (arg == "--tick") {
            tick = true;
        } else if (arg.rfind("--seconds=", 0) == 0) {
            seconds = std::max(0.5, std::atof(arg.c_str() + 10));
        } else if (arg.rfind("--plain-window=", 0) == 0) {
            plain = true;
            intervals = IntervalsOf(std::string_view(arg).substr(15));
        } else {
            std::fprintf(stderr,
                         "usage: bench_status [--rounds=N] [--seconds=S] [--tick] [--plain-window=MS[,MS...]]\n");
            return 2;
        }
    }
    if (plain && intervals.empty()) {
        std::fprintf(stderr, "bench_status: --plain-window takes intervals in milliseconds, such as 30,1000\n");
        return 2;
    }
    if (plain || tick) {
        QApplication application(argc, argv);
        return plain ? PlainWindow(intervals) : WorkbenchTick(options.rounds);
    }
    const fs::path self = fs::read_symlink("/proc/self/exe");
    const std::string rounds = "--rounds=" + std::to_string(options.rounds);
    std::printf("bench_status: %d paired rounds per tick figure\n", options.rounds);
    int result = RunProgram(self, {"--tick", rounds});
    result |= RunProgram(self.parent_path() / "bench_status_demo", {rounds});
    result |= Idle(self, options.rounds, seconds);
    return result;
}
