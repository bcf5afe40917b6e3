// Axis selection and the profile mode of the selected axis.
#include "qvdll/axis.h"

#include "export_guard.h"
#include "library.h"
#include "qv720/axis_commands.h"
#include "shared_state.h"

#include <algorithm>
#include <iterator>

namespace qv {

namespace {

using qv720::ProfileMode;

constexpr int16_t kFirstAxis = 1;
constexpr int16_t kLastAxis = 4;

static_assert(PrflModeT == int(ProfileMode::T) && PrflModeV == int(ProfileMode::V) &&
              PrflModeS == int(ProfileMode::S) && PrflModeG == int(ProfileMode::G) &&
              PrflModeCrd == int(ProfileMode::Coordinated));
static_assert(QV_MODE_PRFL_SHIFT == qv720::kModeProfileShift && QV_MODE_PRFL_FIELD == qv720::kModeProfileField);

// T, V and S take the axis out of coordinated motion: a mapped current axis loses its map
// record (it stays flagged as mapped), so that later solves leave it out.
CmdResult IN_SetPrflMode(ProfileMode mode) {
    CmdResult result = Send(qv720::kCmdProfileMode, static_cast<uint16_t>(mode));
    auto& shared = Shared();
    const unsigned current = shared.currentAxis;
    if (result == ResultOk && current < kAxisCount && shared.mapped[current])
        std::fill(std::begin(shared.axisMap[current]), std::end(shared.axisMap[current]), 0.0);
    return result;
}

}  // namespace

CmdResult QV_Axis(int16_t axis) {
    if (axis < kFirstAxis || axis > kLastAxis) return ResultCardRejected;
    CmdResult result = Send(qv720::kCmdSelectAxis, axis - kFirstAxis);
    if (result == ResultOk) Shared().currentAxis = static_cast<uint16_t>(axis - kFirstAxis);
    return result;
}

CmdResult QV_AxisI(void) { return ResultStub; }

CmdResult QV_PrflT(void) { return IN_SetPrflMode(ProfileMode::T); }
CmdResult QV_PrflV(void) { return IN_SetPrflMode(ProfileMode::V); }
CmdResult QV_PrflS(void) { return IN_SetPrflMode(ProfileMode::S); }

CmdResult QV_PrflG(int16_t master) {
    if (master < 1 || master > int16_t(qv720::kGearMasters)) return ResultParamError;
    return Send(qv720::kCmdProfileMode, (int64_t(master - 1) << 16) + int64_t(ProfileMode::G));
}

}  // namespace qv
