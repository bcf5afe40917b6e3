// Motion parameters of the selected axis and their read-back.
#include "qvdll/axis.h"

#include "encodings.h"
#include "export_guard.h"
#include "qv720/axis_commands.h"

#include <cmath>
#include <optional>

namespace {

using namespace qv720;

// The low 16 bits of the Fix16 integer, taken from the truncated product itself, so that a
// value of any finite size keeps its fraction bits without an integer conversion overflowing.
std::optional<int32_t> Fix16FractionBits(double x) {
    if (!std::isfinite(x)) return std::nullopt;
    double bits = std::fmod(std::trunc(x * 65536.0), 65536.0);
    return static_cast<int32_t>(bits < 0 ? bits + 65536.0 : bits);
}

} // namespace

CmdResult QV_SetPos(int32_t position) { return qv::Send(kCmdTargetPosition, position); }
CmdResult QV_SetVel(double velocity) { return qv::SendFixed(kCmdVelocity, velocity); }
CmdResult QV_SetAcc(double acceleration) { return qv::SendFixed(kCmdAcceleration, acceleration); }

CmdResult QV_SetMAcc(double maxAcceleration) {
    auto bits = Fix16FractionBits(maxAcceleration);
    return bits ? qv::Send(kCmdMaxAcceleration, *bits) : ResultParamError;
}

CmdResult QV_SetJerk(double jerk) {
    return qv::Guarded([&] { return qv::SendFrac32(kCmdJerk, jerk); });
}

CmdResult QV_SetRatio(double ratio) {
    if (!std::isfinite(ratio)) return ResultParamError;
    uint16_t words[3];
    qv::IN_PutCardFloat(words, 0, ratio);
    return qv::Guarded([&] { return qv::IN_SendWords(3, kCmdGearRatio, words); });
}

CmdResult QV_GetPos(int32_t* position) { return qv::ReadLong(kReadTargetPosition, position); }
CmdResult QV_GetVel(double* velocity) { return qv::ReadFixed(kReadVelocity, velocity); }
CmdResult QV_GetAcc(double* acceleration) { return qv::ReadFixed(kReadAcceleration, acceleration); }
CmdResult QV_GetMAcc(double* maxAcceleration) { return qv::ReadFixed(kReadMaxAcceleration, maxAcceleration); }
CmdResult QV_GetRatio(double* ratio) { return qv::ReadFixed(kReadGearRatio, ratio); }
CmdResult QV_GetAccLmt(double* limit) { return qv::ReadFixed(kReadAccelerationLimit, limit); }
CmdResult QV_GetAtlPos(int32_t* position) { return qv::ReadLong(kReadActualPosition, position); }
CmdResult QV_GetAtlVel(double* velocity) { return qv::ReadFixed(kReadActualVelocity, velocity); }

CmdResult QV_GetJerk(double* jerk) {
    return qv::Guarded([&] {
        CmdResult result = qv::IN_Read(kReadJerk, 2);
        if (result == ResultOk) *jerk = qv::Frac32Of(qv::ResultWords());
        return result;
    });
}

CmdResult QV_GetPrflVel(double* velocity) {
    return qv::Guarded([&] { return qv::IN_GetCardFloat(kReadProfileVelocity, velocity); });
}

CmdResult QV_SetBrkCn(int32_t position) { return qv::Send(kCmdBreakPosition, position); }
CmdResult QV_GetBrkCn(int32_t* position) { return qv::ReadLong(kReadBreakPosition, position); }
