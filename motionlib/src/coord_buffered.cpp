// Buffered single-axis commands and the buffered delay, which travel through the segment list.
#include "qvdll/coord.h"

#include "coord_words.h"
#include "library.h"
#include "qv720/coord_commands.h"
#include "export_guard.h"

namespace qv {

namespace {

constexpr double kBufferedLimit = 32768.0;  // velocities and accelerations stay below this

bool AxisNumber(int32_t axis) { return 1 <= axis && axis <= 4; }
// NaN fails the comparisons, so it is refused here. At the limit, 32768 * 65536 is 2^31, the first
// value too large for a signed 32-bit Fix16.
bool Velocity(double v) { return 0 <= v && v < kBufferedLimit; }
bool PositiveBelowLimit(double v) { return 0 < v && v < kBufferedLimit; }

// Both profiles share one command code, so this word tells the card which of them the rest of the
// list describes.
constexpr uint16_t kProfileV = 0;
constexpr uint16_t kProfileG = 1;

}  // namespace

CmdResult QV_BufSetTime(uint32_t time) { return SendAtMost(qv720::kCmdBufSetTime, time, 65535); }

CmdResult QV_BufPrflV(int32_t axis, double vel, double acc) {
    if (!AxisNumber(axis) || !Velocity(vel) || !PositiveBelowLimit(acc)) return ResultParamError;
    // Axis 1 goes out as 0. Axis, profile, and two words each for vel and acc make six, so the
    // count word is 6 and seven words are sent.
    return WordList::Counted()
        .Word(static_cast<uint16_t>(axis - 1))
        .Word(kProfileV)
        .Fix16(vel)
        .Fix16(acc)
        .Send(qv720::kCmdBufProfileVG);
}

CmdResult QV_BufPrflG(int32_t axis, double vel) {
    if (!AxisNumber(axis) || !Velocity(vel)) return ResultParamError;
    return WordList::Counted()
        .Word(static_cast<uint16_t>(axis - 1))
        .Word(kProfileG)
        .Float(vel)
        .Send(qv720::kCmdBufProfileVG);
}

CmdResult QV_BufPrflT(int32_t axis, int32_t time, double vel, double acc) {
    // Unlike in QV_BufPrflV, a zero velocity is refused here; time may reach 32768, one more than
    // QV_Delay accepts.
    if (!AxisNumber(axis) || !(0 <= time && time <= 32768) || !PositiveBelowLimit(vel) || !PositiveBelowLimit(acc))
        return ResultParamError;
    return WordList::Counted()
        .Word(static_cast<uint16_t>(axis - 1))
        .Long(time)
        .Fix16(vel)
        .Fix16(acc)
        .Send(qv720::kCmdBufProfileT);
}

CmdResult QV_Delay(int32_t delay) {
    if (!(1 <= delay && delay <= 32767)) return ResultParamError;
    return Send(qv720::kCmdBufDelay, delay);
}

}  // namespace qv
