// The demo's status tick with nothing changing, in paired rounds against the card reads the
// same tick makes; bench_status runs it. A program of its own: the trajectory edition of the
// motion library exports the names of the main edition, which the workbench's measurement
// links.
//
//   bench_status_demo [--rounds=N]
#include "paired.h"
#include "status_tick.h"

#include "DemoApp.h"
#include "DemoMain.h"
#include "Language.h"
#include "QtDemoDialogs.h"
#include "StatusDisplay.h"
#include "TrajApi.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int DemoTick(int rounds) {
    TrajApi api;
    if (const std::string missing = BindTrajApi(TrajLibraryPath().c_str(), api); !missing.empty()) {
        std::fprintf(stderr, "bench_status: %s\n", missing.c_str());
        return 1;
    }
    LanguageMode = 0;
    QtDemoDialogs dialogs;
    DemoApp demo(api, dialogs);
    Tdemoform& main = demo.Main();
    main.show();
    main.GetStsTimer->stop();
    // The card open, as its open button leaves it: the tick reads the positions too.
    if (api.QV_Open(768, 0) != 0) {
        std::fprintf(stderr, "bench_status: the simulated card did not open\n");
        return 1;
    }
    demo.State().CardOpened = true;
    Settle(200);
    main.Status().GetStsTimerTimer();

    const bench::Paired times = bench::RunPaired(
        rounds, 0.3,
        [&](std::size_t n) {
            uint16_t word = 0;
            std::array<int32_t, 3> positions{};
            for (std::size_t i = 0; i < n; ++i) {
                for (int axis = 1; axis <= 3; ++axis) api.QV_GetSts(axis, &word);
                api.QV_GetPrfPnt(positions.data());
            }
        },
        [&](std::size_t n) {
            for (std::size_t i = 0; i < n; ++i) main.Status().GetStsTimerTimer();
        },
        kTickSlices);
    main.GetStsTimer->stop();
    api.QV_Close();
    bench::Heading("qvdemo: one status tick (Axis Status page, card open) with nothing changing");
    bench::PairedRows("the tick's card reads alone", "StatusDisplay::GetStsTimerTimer", times, 1e6, "us/tick");
    bench::Goal("a tick that changes nothing on screen costs under 50 us", times.Subject().median < kTickGoalSeconds);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QuietQt();
    const bench::Options options = bench::ParseOptions(argc, argv);
    QApplication application(argc, argv);
    return DemoTick(options.rounds);
}
