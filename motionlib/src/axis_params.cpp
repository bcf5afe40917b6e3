// Motion parameters of the selected axis and their read-back.
#include "qvdll/axis.h"

#include "encodings.h"
#include "export_guard.h"
#include "library.h"
#include "qv720/axis_commands.h"

#include <cmath>
#include <optional>

namespace qv {

namespace {

using namespace qv720;

// The low 16 bits of the Fix16 integer. The fraction is taken before the scaling, which is
// the same for every value whose product is representable and never overflows, so a value of
// any finite size keeps its fraction bits.
std::optional<int32_t> Fix16FractionBits(double x) {
    if (!std::isfinite(x)) return std::nullopt;
    double bits = std::trunc(std::fmod(x, 1.0) * 65536.0);
    return static_cast<int32_t>(bits < 0 ? bits + 65536.0 : bits);
}

}  // namespace

CmdResult QV_SetPos(int32_t position) { return Send(kCmdTargetPosition, position); }
CmdResult QV_SetVel(double velocity) { return SendFixed(kCmdVelocity, velocity); }
CmdResult QV_SetAcc(double acceleration) { return SendFixed(kCmdAcceleration, acceleration); }

CmdResult QV_SetMAcc(double maxAcceleration) {
    auto bits = Fix16FractionBits(maxAcceleration);
    return bits ? Send(kCmdMaxAcceleration, *bits) : ResultParamError;
}

CmdResult QV_SetJerk(double jerk) {
    return Guarded([&] { return SendFrac32(kCmdJerk, jerk); });
}

CmdResult QV_SetRatio(double ratio) {
    if (!std::isfinite(ratio)) return ResultParamError;
    uint16_t words[3];
    IN_PutCardFloat(words, 0, ratio);
    return Guarded([&] { return IN_SendWords(3, kCmdGearRatio, words); });
}

CmdResult QV_GetPos(int32_t* position) { return ReadLong(kReadTargetPosition, position); }
CmdResult QV_GetVel(double* velocity) { return ReadFixed(kReadVelocity, velocity); }
CmdResult QV_GetAcc(double* acceleration) { return ReadFixed(kReadAcceleration, acceleration); }
CmdResult QV_GetMAcc(double* maxAcceleration) { return ReadFixed(kReadMaxAcceleration, maxAcceleration); }
CmdResult QV_GetRatio(double* ratio) { return ReadFixed(kReadGearRatio, ratio); }
CmdResult QV_GetAccLmt(double* limit) { return ReadFixed(kReadAccelerationLimit, limit); }
CmdResult QV_GetAtlPos(int32_t* position) { return ReadLong(kReadActualPosition, position); }
CmdResult QV_GetAtlVel(double* velocity) { return ReadFixed(kReadActualVelocity, velocity); }

CmdResult QV_GetJerk(double* jerk) {
    if (!jerk) return ResultParamError;
    return Guarded([&] {
        CmdResult result = IN_Read(kReadJerk, 2);
        if (result == ResultOk) *jerk = Frac32Of(ResultWords());
        return result;
    });
}

CmdResult QV_GetPrflVel(double* velocity) {
    if (!velocity) return ResultParamError;
    return Guarded([&] { return IN_GetCardFloat(kReadProfileVelocity, velocity); });
}

CmdResult QV_SetBrkCn(int32_t position) { return Send(kCmdBreakPosition, position); }
CmdResult QV_GetBrkCn(int32_t* position) { return ReadLong(kReadBreakPosition, position); }

}  // namespace qv
