// Coordinate motion control: the segment list, start and stop, synthesized velocity and
// acceleration, override and the bounds of arcs.
#include "qvdll/coord.h"

#include "coord_state.h"
#include "coord_words.h"
#include "library.h"
#include "qv720/coord_commands.h"
#include "export_guard.h"

#include <cmath>

namespace qv {

namespace {

// The list and stop commands change the card's list state: ListMode is read back after each,
// whatever the command's own result.
CmdResult ListCommand(uint16_t code) {
    CmdResult result = Send(code, 0);
    IN_RefreshCrdMode();
    return result;
}

// A value sent beside its inverse, as a word list without count word.
CmdResult SendWithInverse(uint16_t code, double value, double inverseOf) {
    return WordList().Float(value).Inverse(inverseOf).Send(code);
}

}  // namespace

CmdResult QV_StrtList(void) { return ListCommand(qv720::kCmdStartList); }
CmdResult QV_AddList(void) { return ListCommand(qv720::kCmdAddList); }
CmdResult QV_EndList(void) { return ListCommand(qv720::kCmdEndList); }
CmdResult QV_StpMtn(void) { return ListCommand(qv720::kCmdStopMotion); }
CmdResult QV_StopMotion(int32_t) { return QV_StpMtn(); }
CmdResult QV_EStpMtn(void) { return ListCommand(qv720::kCmdEmergencyStop); }

CmdResult QV_CrdAuStpOn(void) { return Send(qv720::kCmdCrdAutoStop, 1); }
CmdResult QV_CrdAuStpOff(void) { return Send(qv720::kCmdCrdAutoStop, 0); }

CmdResult QV_SetSynVel(double velocity) {
    if (!std::isfinite(velocity) || velocity < 0) return ResultParamError;
    if (velocity < kTiny) return ResultZeroValue;
    CmdResult result = SendWithInverse(qv720::kCmdSynVel, velocity, velocity);
    if (result == ResultOk) RememberedSynVel() = velocity;
    return result;
}

CmdResult QV_SetSynAcc(double acceleration) {
    if (!std::isfinite(acceleration)) return ResultParamError;
    if (std::fabs(acceleration) < kTiny) return ResultZeroValue;
    return SendWithInverse(qv720::kCmdSynAcc, acceleration, acceleration);
}

CmdResult IN_SendFactor(uint16_t code, double factor) {
    if (!std::isfinite(factor)) return ResultParamError;
    // Zero and negative factors carry the near-zero inverse, not their own.
    return SendWithInverse(code, factor, factor < kTiny ? 0.0 : factor);
}

CmdResult QV_Override(double factor) { return IN_SendFactor(qv720::kCmdOverride, factor); }

CmdResult QV_SetVelMul(double factor) { return QV_Override(factor); }

CmdResult QV_SetMaxE(double maxChordError) {
    // A bound that is not a number would make every later arc by radius fail its check.
    if (!std::isfinite(maxChordError)) return ResultParamError;
    Shared().maxChordError = maxChordError;
    return ResultOk;
}

CmdResult QV_ArcRErrLmt(double limit) {
    if (!std::isfinite(limit)) return ResultParamError;
    if (std::fabs(limit) < kTiny) return ResultZeroValue;
    return WordList().Float(std::fabs(limit)).Send(qv720::kCmdArcRadiusErrorLimit);
}

}  // namespace qv
