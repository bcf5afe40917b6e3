// The functions the main library does not have: rapid lines and their rate, the restore after
// a stop, the deceleration flag, the velocity envelope, and two reads.
#include "QVDllTraj.h"

#include "coord_state.h"
#include "coord_words.h"
#include "edition.h"
#include "exported.h"
#include "export_guard.h"
#include "qv720/traj_commands.h"
#include "transport.h"

#include <cmath>

namespace {

using qv::kTiny;

// One value of the envelope as one card float.
CmdResult SendEnvelope(uint16_t code, double value) { return qv::WordList().Float(value).Send(code); }

// FourDoublesInto runs the lambda only when the buffer is not null, so a null pointer sends
// nothing. The card's floats arrive in its local doubles and reach the caller as 32 bytes only on
// success.
CmdResult ReadFourFloats(uint16_t code, void* buffer) {
    return traj::FourDoublesInto(buffer, [code](double* values) {
        return qv::Guarded([&] { return qv::IN_Get4CardFloat(code, values); });
    });
}

}  // namespace

CmdResult QV_LnXYG0(double x, double y) {
    return traj::Exported([&] {
        const double end[] = {x, y};
        // The count must match the length of `end`. A rapid line takes the same path as an
        // ordinary one and differs in its command code, so a line of zero length is refused here
        // too, with 3.
        return qv::IN_SendLn(2, end, qv720::kCmdLineXYG0);
    });
}

CmdResult QV_LnXYZG0(double x, double y, double z) {
    return traj::Exported([&] {
        const double end[] = {x, y, z};
        return qv::IN_SendLn(3, end, qv720::kCmdLineXYZG0);
    });
}

CmdResult QV_OverrideG0(double rate) {
    return traj::Exported([&] { return qv::IN_SendFactor(qv720::kCmdOverrideG0, rate); });
}

CmdResult QV_RestoreMtn(void) {
    // No motion state is checked here: a call made while the axes still brake comes back as 1, and
    // the caller has to try again after the stop.
    return traj::Exported([&] { return qv::Send(qv720::kCmdRestoreMotion, 0); });
}

CmdResult QV_SetDccFlag(void) {
    return traj::Exported([&] { return qv::Send(qv720::kCmdDecelerationFlag, 0); });
}

CmdResult QV_SetStrtVel(double velocity) {
    return traj::Exported([&] {
        // NaN compares false with everything, so `velocity < 0` alone would let it through. Zero
        // is allowed: segments then start from standstill.
        if (!std::isfinite(velocity) || velocity < 0) return ResultParamError;
        return SendEnvelope(qv720::kCmdStartVelocity, velocity);
    });
}

CmdResult QV_SetMaxVel(double velocity) {
    return traj::Exported([&] {
        // The order decides the result: -1 gives ResultParamError here, but would give
        // ResultZeroValue if the test against kTiny came first.
        if (!std::isfinite(velocity) || velocity < 0) return ResultParamError;
        if (velocity < kTiny) return ResultZeroValue;
        return SendEnvelope(qv720::kCmdMaxVelocity, velocity);
    });
}

CmdResult QV_SetStpAcc(double deceleration) {
    return traj::Exported([&] {
        if (!std::isfinite(deceleration)) return ResultParamError;
        // There is no separate test for negative values, so -3 gives ResultZeroValue, unlike in
        // QV_SetMaxVel, where a negative value is a parameter error.
        if (deceleration < kTiny) return ResultZeroValue;
        return SendEnvelope(qv720::kCmdStopDeceleration, deceleration);
    });
}

CmdResult QV_GetSegPnt(void* point) {
    return traj::Exported([&] { return ReadFourFloats(qv720::kReadSegmentPoint, point); });
}

// Fills four doubles: the path velocity first, then the profile velocities of axes 1, 2 and 3.
CmdResult QV_GetPrfVel(void* velocities) {
    return traj::Exported([&] { return ReadFourFloats(qv720::kReadVelocities, velocities); });
}
