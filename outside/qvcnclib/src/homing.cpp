#include "homing.h"

#include "QVCNCLib.h"
#include "QVDll.h"
#include "machine.h"
#include "plat/clock.h"
#include "w32/messages.h"

#include <cmath>
#include <cstdlib>

namespace qvcnc {
namespace {

// The travel has run out when the axis stands this close to its end.
constexpr double kTravelEnd = 1e-6;

// The caller's windows stay alive while the table travels: their Stop can end the homing.
void ProcessMessages() {
    w32::MSG msg;
    while (w32::PeekMessageA(&msg, nullptr, 0, 0, w32::PM_REMOVE)) {
        w32::TranslateMessage(&msg);
        w32::DispatchMessageA(&msg);
    }
}

bool MotionDone(CmdResult& result) {
    uint16_t status = 0;
    result = QV_GetCrdSts(&status);
    return result != ResultOk || (status & CrdMtnDone);
}

// Stops the motion and waits, within a bound, until the card reports it at rest.
CmdResult StopAndWait(CmdResult cause) {
    const CmdResult stop = QV_StpMtn();
    CmdResult read = ResultOk;
    for (uint32_t i = 0; i < kStopWaitPolls && !MotionDone(read); ++i) plat::SleepMillis(kPollMillis);
    return cause != ResultOk ? cause : stop != ResultOk ? stop : read;
}

}  // namespace

int16_t Home(int32_t code) {
    const int axis = std::abs(code);
    if (code == 0 || axis > 3) return ResultParamError;
    // Homing runs at once: never into a list that a feeding left open.
    QV_EndList();
    double servoMicros = 0.0, point[4];
    if (CmdResult r = QV_GetSmplTm(&servoMicros); r != ResultOk) return r;
    if (CmdResult r = QV_GetPrfPnt(point); r != ResultOk) return r;
    if (CmdResult r = QV_SetSynVel(PerPeriod(kHomingFeed, servoMicros)); r != ResultOk) return r;
    if (CmdResult r = QV_SetSynAcc(PerPeriodSquared(kPathAcceleration, servoMicros)); r != ResultOk) return r;
    point[axis - 1] += code > 0 ? kHomingTravel : -kHomingTravel;
    const double travelEnd = point[axis - 1];
    if (CmdResult r = QV_LnXYZ(point[0], point[1], point[2]); r != ResultOk) return r;

    const uint16_t limit = code > 0 ? PosLmtTriggered : NegLmtTriggered;
    for (;;) {
        plat::SleepMillis(kPollMillis);
        ProcessMessages();
        uint16_t status = 0;
        if (CmdResult r = QV_Axis(static_cast<int16_t>(axis)); r != ResultOk) return StopAndWait(r);
        if (CmdResult r = QV_GetSts(&status); r != ResultOk) return StopAndWait(r);
        if (status & limit) return StopAndWait(ResultOk);
        CmdResult read = ResultOk;
        if (!MotionDone(read)) continue;
        if (read != ResultOk) return StopAndWait(read);
        // Ended short of its travel: stopped from outside.
        if (CmdResult r = QV_GetPrfPnt(point); r != ResultOk) return r;
        return std::fabs(point[axis - 1] - travelEnd) < kTravelEnd ? static_cast<CmdResult>(QVCNC_NO_SWITCH) : ResultOk;
    }
}

}  // namespace qvcnc
