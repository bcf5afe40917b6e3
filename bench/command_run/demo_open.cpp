// A one-line command file of 50 MB (or --bytes=N) in the demo, on the offscreen platform unless
// another is chosen; bench_command_run runs it. A program of its own: the trajectory edition of
// the motion library exports the names of the main edition, which the workbench's part links.
// - the open: the file read into the file area through its open button and the area shown,
//   with the memory the process takes for it (its resident size at its peak during the open
//   over that before it);
// - the run's error box: the run button, the line interpreted (a conversion error), cut for
//   display, and the box laid out and shown.
// The targets as in the workbench: an open in well under 10 seconds in a few times the file's
// size, and the box within 2 seconds.
//
//   bench_command_run_demo [--bytes=N]
#include "DemoApp.h"
#include "DemoDialogs.h"
#include "DemoMain.h"
#include "Language.h"
#include "TrajApi.h"

#include "resident_size.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Answers the open dialog with one file and shows each box without waiting for the user.
class BenchDialogs final : public DemoDialogs {
public:
    explicit BenchDialogs(QString file) : file_(std::move(file)) {}

protected:
    BoxAnswer DoShowBox(const Box& box) override {
        QMessageBox shown(QMessageBox::Critical, box.caption, box.text);
        shown.show();
        QApplication::processEvents();
        return BoxAnswer::Ok;
    }
    bool DoShowModal(QDialog&) override { return false; }
    std::optional<ChosenFile> DoAskSaveFile(const QString&) override { return std::nullopt; }
    std::optional<QString> DoAskOpenFile(const QString&) override { return file_; }

private:
    QString file_;
};

qint64 ClickMs(QPushButton& button) {
    QElapsedTimer clock;
    clock.start();
    button.click();
    QApplication::processEvents();
    return clock.elapsed();
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    long long bytes = 50'000'000;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--bytes=", 0) == 0 && std::atoll(arg.c_str() + 8) > 0) {
            bytes = std::atoll(arg.c_str() + 8);
        } else {
            std::fprintf(stderr, "usage: bench_command_run_demo [--bytes=N]\n");
            return 2;
        }
    }
    QApplication application(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath("long.cmd");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return 1;
        file.write("QV_LnXY(1," + QByteArray(qsizetype(bytes), '1') + "x)");
    }
    TrajApi api;
    if (const std::string missing = BindTrajApi(TrajLibraryPath().c_str(), api); !missing.empty()) {
        std::fprintf(stderr, "bench_command_run_demo: %s\n", missing.c_str());
        return 1;
    }
    LanguageMode = 0;
    BenchDialogs dialogs(path);
    DemoApp demo(api, dialogs);
    Tdemoform& main = demo.Main();
    main.resize(1024, 768);
    main.show();
    main.GetStsTimer->stop();
    main.PGMemo->setCurrentIndex(1);
    QApplication::processEvents();

    bench::ResetPeak();
    const long before = bench::StatusMb("VmRSS");
    const qint64 openMs = ClickMs(*main.btnOpenFile);
    const long openMb = bench::StatusMb("VmHWM") - before;
    const qint64 boxMs = ClickMs(*main.findChild<QPushButton*>(QStringLiteral("btnRunCmd")));

    const double mb = double(bytes) / 1e6;
    std::printf("qvdemo: %.1f MB one-line command file, open into the file area: %lld ms, %ld MB at the peak\n", mb,
                static_cast<long long>(openMs), openMb);
    std::printf("qvdemo: %.1f MB one-line command file, run to error box: %lld ms (target: within 2000 ms)\n", mb,
                static_cast<long long>(boxMs));
    return 0;
}
